# -*- coding: utf-8 -*-
# Copyright (c) Varnel developers
# MIT License (see the collection's README)

from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    # What every module of varnel.ups shares: how varnelctl is found and run, and which port it
    # tries.
    DOCUMENTATION = r'''
options:
  port:
    description:
      - The serial device of the UPS, for example C(/dev/ttyUSB0). Given, only this port is
        tried and USB is not.
      - Without it varnelctl searches itself, USB first, then every serial port that exists.
    type: str
  varnelctl:
    description:
      - The varnelctl program to run, a path or a name looked up on C(PATH).
    type: path
    default: varnelctl
requirements:
  - varnelctl (the package C(varnel)) on the managed host
  - access to the UPS's port for the user the task runs as (group C(dialout) for serial ports;
    the package's udev rule for USB)
notes:
  - varnelctl runs in a fixed UTF-8 locale with English messages (C(LC_ALL=C.UTF-8),
    C(LANGUAGE) empty), whatever the managed host's locale, so that its messages read the same
    on every host. The fields the modules act on (keys, values, flags, results, error kinds) do
    not depend on the locale; the labels are English.
  - varnelctl records every change it makes in the managed host's system journal. Where it
    cannot (no journal reachable), the change still happens and the task returns varnelctl's
    notice saying so among its C(warnings).
'''
