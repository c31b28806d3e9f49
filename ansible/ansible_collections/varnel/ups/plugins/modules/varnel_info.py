# -*- coding: utf-8 -*-
# Copyright (c) Varnel developers
# MIT License (see the collection's README)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r'''
---
module: varnel_info
short_description: Read every setting of the UPS attached to the managed host
description:
  - Finds the uninterruptible power supply (UPS) attached to the managed host by USB or a
    serial port, identifies its model and firmware, and reads every setting it has, by running
    C(varnelctl --json show) there.
  - Changes nothing on the UPS; only read commands are sent.
  - A setting that this UPS can read but whose read failed (refused, or no answer) is returned
    with C(known=false) and the value C(null), never as an empty value that looks real, and the
    module warns about it.
version_added: "0.1.0"
author:
  - Varnel developers (@varnel)
extends_documentation_fragment:
  - varnel.ups.varnelctl
attributes:
  check_mode:
    support: full
    description: Reads only, in check mode as in a normal run.
  diff_mode:
    support: none
notes:
  - Reading every setting takes about ten seconds on a serial line.
seealso:
  - module: varnel.ups.varnel_settings
'''

EXAMPLES = r'''
- name: Read the UPS's settings
  varnel.ups.varnel_info:
  register: ups

- name: Show its model and reboot delay
  ansible.builtin.debug:
    msg: "{{ ups.ups.model }}: reboot delay {{ ups.ups.settings.RBD.value }}"

- name: Read the UPS on a given serial port with a varnelctl from elsewhere
  varnel.ups.varnel_info:
    port: /dev/ttyUSB0
    varnelctl: /opt/varnel/bin/varnelctl
'''

RETURN = r'''
ups:
  description: The UPS found and its settings.
  returned: success
  type: dict
  contains:
    port:
      description: The port the UPS was found on (a serial device, or C(USB)).
      type: str
      sample: /dev/ttyUSB0
    model:
      description: The model name the UPS reports.
      type: str
      sample: ZC1500DK
    firmware:
      description: The firmware text the UPS reports.
      type: str
      sample: M:1.10
    settings:
      description:
        - Every setting of the catalogue, by key, in the UPS's order. Settings this UPS does
          not have are neither readable nor writable.
      type: dict
      sample:
        RBD:
          value: "030"
          text: "030"
          label: Reboot Delay Time
          readable: true
          writable: true
          savable: true
          known: true
          note: ""
      contains:
        value:
          description:
            - The value in the UPS protocol's own text, as C(varnelctl set) and
              M(varnel.ups.varnel_settings) take it; C(null) when not known.
          type: str
        text:
          description: The value as the program shows it (a list's text); C(null) when not known.
          type: str
        label:
          description: The setting's name (English).
          type: str
        readable:
          description: This UPS can read the setting.
          type: bool
        writable:
          description: This UPS can write the setting.
          type: bool
        savable:
          description: The setting goes into a settings file (writable and not an action).
          type: bool
        known:
          description: The value was read from the UPS in this run.
          type: bool
        note:
          description: C(NoSupport) when the UPS lacks an option of the setting, else empty.
          type: str
unread:
  description: The keys of the readable settings whose read failed (they are not known).
  returned: success
  type: list
  elements: str
  sample: []
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.varnel.ups.plugins.module_utils.varnelctl import (
    COMMON_ARGUMENTS, EXIT_NOT_READ, EXIT_OK, Varnelctl)


def main():
    module = AnsibleModule(argument_spec=dict(COMMON_ARGUMENTS), supports_check_mode=True)
    varnelctl = Varnelctl(module)
    status, data, err = varnelctl.run('show')
    # With exit status 4 show has printed every setting and says which it could not read;
    # without its settings, 4 is a link failure.
    if status not in (EXIT_OK, EXIT_NOT_READ) or 'items' not in data:
        varnelctl.fail(status, data, err)

    settings = {}
    unread = []
    for item in data['items']:
        known = bool(item.get('known'))
        settings[item['key']] = dict(
            value=item['value'] if known else None,
            text=item['text'] if known else None,
            label=item['label'],
            readable=item['readable'],
            writable=item['writable'],
            savable=item['savable'],
            known=known,
            note=item['note'],
        )
        if item['readable'] and not known:
            unread.append(item['key'])
    if unread:
        module.warn('These settings could not be read from the UPS and are not known: %s'
                    % ', '.join(unread))
    module.exit_json(changed=False, unread=unread,
                     ups=dict(port=data['port'], model=data['model'], firmware=data['firmware'],
                              settings=settings))


if __name__ == '__main__':
    main()
