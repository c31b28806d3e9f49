# -*- coding: utf-8 -*-
# Copyright (c) Varnel developers
# MIT License (see the collection's README)
"""Running varnelctl --json on the managed host, for the modules of varnel.ups.

The modules rely only on varnelctl's documented JSON fields and exit statuses; they never
import any of its code.
"""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os

# varnelctl chooses its language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in that order.
# The modules run it in a fixed UTF-8 locale with English messages, whatever the managed host
# is set to, so that messages read the same on every host; the fields the modules act on
# (keys, values, flags, kinds, results) never depend on the locale.
LOCALE = {'LANGUAGE': '', 'LC_ALL': 'C.UTF-8', 'LANG': 'C.UTF-8'}

# varnelctl's exit statuses.
EXIT_OK = 0
EXIT_NOT_READ = 4  # show: a readable setting could not be read (the others are shown)

COMMON_ARGUMENTS = dict(
    port=dict(type='str'),
    varnelctl=dict(type='path', default='varnelctl'),
)


def notices(err):
    """The texts of the notices among varnelctl's JSON lines on standard error: messages that
    inform and are no failure (level "notice"); the error messages are in its errors list."""
    texts = []
    for line in err.splitlines():
        try:
            item = json.loads(line)
        except ValueError:
            continue
        message = item.get('message') if isinstance(item, dict) else None
        if isinstance(message, dict) and message.get('level') == 'notice':
            texts.append(message.get('text', ''))
    return texts


class Varnelctl(object):
    """varnelctl on the managed host, for one module run."""

    def __init__(self, module):
        self.module = module
        program = module.params['varnelctl']
        if os.sep in program:
            if not (os.path.isfile(program) and os.access(program, os.X_OK)):
                module.fail_json(msg='varnelctl not found or not executable: %s' % program)
            self.path = program
        else:
            self.path = module.get_bin_path(program, required=True)

    def run(self, *args):
        """Runs varnelctl --json [--port PORT] ARGS; returns (status, JSON object, stderr).

        varnelctl's notices (a change it made but could not record in the system journal)
        become the task's warnings, on success and failure alike.
        """
        command = [self.path, '--json']
        if self.module.params.get('port'):
            command += ['--port', self.module.params['port']]
        command += list(args)
        status, out, err = self.module.run_command(command, environ_update=LOCALE,
                                                   check_rc=False)
        data = {}
        if out.strip():
            try:
                data = json.loads(out)
            except ValueError:
                self.module.fail_json(msg='varnelctl printed something other than JSON',
                                      rc=status, stdout=out, stderr=err, cmd=command)
        if not isinstance(data, dict):
            self.module.fail_json(msg='varnelctl printed no JSON object', rc=status,
                                  stdout=out, stderr=err, cmd=command)
        for notice in notices(err):
            self.module.warn(notice)
        return status, data, err

    def fail(self, status, data, err, **result):
        """Fails the task with varnelctl's first error: the one its exit status stands for."""
        errors = data.get('errors') or []
        if errors:
            error = errors[0]
        else:
            message = err.strip() or 'varnelctl ended with exit status %d' % status
            error = dict(kind='', key='', step='', message=message)
        message = error.get('message', '')
        key = error.get('key', '')
        if key and key not in message:
            message = '%s: %s' % (key, message)
        self.module.fail_json(msg=message, rc=status, error=error, errors=errors, stderr=err,
                              **result)
