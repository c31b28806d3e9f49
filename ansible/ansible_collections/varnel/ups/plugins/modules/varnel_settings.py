# -*- coding: utf-8 -*-
# Copyright (c) Varnel developers
# MIT License (see the collection's README)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: varnel_settings
short_description: Bring the settings of the UPS attached to the managed host to given values
description:
  - Sets the named settings of the uninterruptible power supply (UPS) attached to the managed
    host, by running C(varnelctl --json set) there.
  - Every value is checked against the setting's rule for this UPS model before any setting is
    read or written (only the identification of the UPS is sent); an unknown key fails before
    anything at all is sent.
  - Then it reads the named settings, writes only those whose value differs (one command per
    setting), and reads back what it wrote. C(changed) is true exactly when something was
    written; a second run with the same values writes nothing and reports C(changed=false).
  - In check mode only read commands are sent, and C(changed) says whether something would be
    written.
  - The task fails on this host alone, with varnelctl's message naming the setting, on an
    unknown key, a value the rule rejects, a setting this model cannot write, a write the UPS
    refuses (C(NAK)), a value the UPS did not keep, or when no UPS is found. After a refusal
    the other settings are still written; the result's C(written) says which were.
version_added: "0.1.0"
author:
  - Varnel developers (@varnel)
extends_documentation_fragment:
  - varnel.ups.varnelctl
options:
  settings:
    description:
      - 'The wanted values by setting key, each value a string in the UPS protocol''s own
        text, as C(varnelctl set) and M(varnel.ups.varnel_info) give it, for example
        C(RBD: "045"), C(BUT: ":120"), C(MemRMemW: "Rack 4").'
      - Quote every value, as YAML would read C(045) as a number. A value that is not a string
        is refused.
      - The memo (C(MemRMemW)) is compared as the UPS keeps it, filled with blanks to 20
        characters.
      - Exactly one of I(settings) and I(src) is required.
    type: dict
  src:
    description:
      - A settings file on the managed host (as C(varnelctl save) writes it, C(KEY,VALUE)
        lines), whose settings are treated as if given with I(settings); a later line of a key
        wins.
      - Exactly one of I(settings) and I(src) is required.
    type: path
attributes:
  check_mode:
    support: full
    description: Sends read commands only and reports what would be written.
  diff_mode:
    support: full
    description: The values before and after of the settings that change (or would change).
notes:
  - A setting that can be written but not read cannot be compared; it is written every time
    and always reports a change.
  - Actions are not settings (the clock, the log, the battery counter, the raw command); use
    C(varnelctl) for them.
seealso:
  - module: varnel.ups.varnel_info
'''

EXAMPLES = r'''
- name: Same reboot delay, sensitivity and backup time on every UPS
  varnel.ups.varnel_settings:
    settings:
      RBD: "045"
      SS: "1"
      BUT: ":120"

- name: The memo of each host's UPS, from the inventory
  varnel.ups.varnel_settings:
    port: /dev/ttyUSB0
    settings:
      MemRMemW: "{{ rack_name }}"

- name: The settings of a file saved with varnelctl save
  varnel.ups.varnel_settings:
    src: /etc/varnel/ups.dat
'''

RETURN = r'''
written:
  description:
    - The keys that were written (in check mode, that would be written), in the order asked.
    - On a failure, the keys written before or after it.
  returned: always
  type: list
  elements: str
  sample: [RBD, BUT]
settings:
  description:
    - The value of each named setting afterwards, as the UPS holds it (read back after a
      write); in check mode the value it would hold. C(null) when it is not known.
  returned: success
  type: dict
  sample: {RBD: "045", SS: "1", BUT: ":120"}
setting_results:
  description:
    - What became of each named setting, by key, as varnelctl reports it.
  returned: always
  type: dict
  contains:
    result:
      description:
        - C(unchanged), C(written), C(refused) (C(NAK)), C(not_kept) (written but the UPS holds
          another value), C(failed) (the link failed at its write), C(not_sent) (the link failed
          before it); in check mode C(unchanged) or C(would_write).
      type: str
    before:
      description: The value read before writing; C(null) when it could not be read.
      type: str
    wanted:
      description: The value asked for.
      type: str
    value:
      description: The value afterwards; C(null) when not known.
      type: str
  sample: {RBD: {result: written, before: "030", wanted: "045", value: "045"}}
model:
  description: The model name the UPS reports.
  returned: when the UPS was identified
  type: str
  sample: ZC1500DK
error:
  description:
    - On a failure, varnelctl's error that ended it. C(kind) is one of C(unknown_key),
      C(invalid_value), C(not_writable), C(action_key), C(refused), C(not_kept), C(no_ups),
      C(link_lost), C(no_answer), C(link_failure), C(not_read), C(unreadable_file),
      C(unsupported), C(usage); C(key) is the setting concerned; C(step) where a link failure
      happened.
  returned: failure
  type: dict
  sample: {kind: refused, key: RBD, step: write, message: "UPS write error : Reboot Delay Time"}
'''

from ansible.module_utils.basic import AnsibleModule
from ansible.module_utils.six import string_types
from ansible_collections.varnel.ups.plugins.module_utils.varnelctl import (
    COMMON_ARGUMENTS, EXIT_OK, Varnelctl)

# Results that mean the UPS took a write (or in check mode would get one).
CHANGING = ('written', 'not_kept', 'would_write')


def main():
    arguments = dict(COMMON_ARGUMENTS)
    arguments.update(settings=dict(type='dict'), src=dict(type='path'))
    module = AnsibleModule(argument_spec=arguments,
                           mutually_exclusive=[('settings', 'src')],
                           required_one_of=[('settings', 'src')],
                           supports_check_mode=True)

    pairs = []
    for key, value in (module.params['settings'] or {}).items():
        if not isinstance(value, string_types):
            module.fail_json(msg='%s: give the value as a quoted string in the UPS protocol\'s '
                                 'text (for example RBD: "045"), not %r' % (key, value),
                             error=dict(kind='invalid_value', key=key, step='',
                                        message='not a string'),
                             written=[], setting_results={})
        pairs.append('%s=%s' % (key, value))

    args = ['--yes', 'set']
    if module.check_mode:
        args.append('--check')
    if module.params['src']:
        args += ['--file', module.params['src']]
    # The pairs after "--", so that nothing in a key or value is taken for an option.
    args += ['--'] + pairs

    varnelctl = Varnelctl(module)
    status, data, err = varnelctl.run(*args)
    items = data.get('items') or []
    results = {}
    for item in items:
        known = bool(item.get('known'))
        results[item['key']] = dict(result=item.get('result'), before=item.get('before'),
                                    wanted=item.get('wanted'),
                                    value=item['value'] if known else None)
    written = [item['key'] for item in items if item.get('result') in CHANGING]
    if status != EXIT_OK:
        varnelctl.fail(status, data, err, changed=bool(written), written=written,
                       setting_results=results)

    changed = bool(written)
    settings = {}
    for item in items:
        if module.check_mode and item.get('result') == 'would_write':
            settings[item['key']] = item.get('wanted')
        else:
            settings[item['key']] = results[item['key']]['value']
    diff = dict(before={}, after={})
    for key in written:
        diff['before'][key] = results[key]['before']
        diff['after'][key] = settings[key]
    module.exit_json(changed=changed, written=written, settings=settings,
                     setting_results=results, model=data.get('model'), diff=diff)


if __name__ == '__main__':
    main()
