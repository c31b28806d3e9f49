#!/usr/bin/env python3
"""Every command's real output, with --json and with --json-lines, against the output schema.

Runs varnelctl against a virtual UPS (varnel-vups on a pseudo-terminal) through successes and
failures, and checks that
  - every --json result and every --json-lines line validates against the schema;
  - --json-lines writes nothing on standard error, one object a line, the result last and only
    there, its status the exit status, its result the object --json prints, and the error lines
    the result's errors in the same order;
  - the schema is no formality: outputs with a planted fault fail it.

Usage: output_schema_test.py VARNELCTL VARNEL_VUPS SCHEMA
Exit 77 (skipped) when python3-jsonschema is missing.
"""
import copy
import json
import os
import subprocess
import sys
import tempfile
import time

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is missing: skipped")
    sys.exit(77)

ctl, vups, schema_path = map(os.path.abspath, sys.argv[1:4])
with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
failures = []


def fail(what, text):
    failures.append(f"{what}: {text}")


def problems(value):
    return [f"{'/'.join(map(str, e.absolute_path))}: {e.message}"[:300]
            for e in validator.iter_errors(value)]


def start_vups(*extra):
    proc = subprocess.Popen([vups, *extra], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True)
    port = proc.stdout.readline().strip()
    if not port:
        proc.kill()
        sys.exit("varnel-vups did not start")
    return proc, port


def run(args, env, cwd):
    return subprocess.run([ctl, *args], capture_output=True, text=True, env=env, cwd=cwd,
                          stdin=subprocess.DEVNULL, timeout=300)


def run_on_own_ups(vups_args, args, env, cwd):
    """Runs the command against a virtual UPS of its own ("PORT" in args is its port)."""
    proc, port = start_vups(*vups_args)
    try:
        return run([port if a == "PORT" else a for a in args], env, cwd)
    finally:
        proc.terminate()
        proc.wait()


def check(name, args, env, cwd, want_status=None, vups_args=None, text_on_success=False):
    """Runs the command both ways and checks both outputs; returns the --json result.
    With vups_args each run has a virtual UPS of its own, started with them."""
    def run_it(mode):
        if vups_args is None:
            return run([mode, *args], env, cwd)
        return run_on_own_ups(vups_args, [mode, *args], env, cwd)

    plain = run_it("--json")
    result = None
    if text_on_success and plain.returncode == 0:
        pass  # --json says a success of this command in words
    elif plain.stdout.strip():
        try:
            result = json.loads(plain.stdout)
        except ValueError as e:
            fail(name, f"--json output is no JSON object ({e}): {plain.stdout[:200]!r}")
    if result is not None:
        for p in problems(result):
            fail(name + " --json", p)
    if want_status is not None and plain.returncode != want_status:
        fail(name, f"exit status {plain.returncode}, expected {want_status}: {plain.stderr[:300]}")

    lines = run_it("--json-lines")
    if lines.stderr:
        fail(name + " --json-lines", f"wrote on standard error: {lines.stderr[:200]!r}")
    parsed = []
    for number, text in enumerate(lines.stdout.splitlines(), 1):
        try:
            line = json.loads(text)
        except ValueError:
            fail(name + " --json-lines", f"line {number} is no JSON: {text[:200]!r}")
            continue
        parsed.append(line)
        for p in problems(line):
            fail(f"{name} --json-lines line {number}", p)
        if not isinstance(line, dict) or "type" not in line:
            fail(f"{name} --json-lines line {number}", "has no type")
    if not parsed or parsed[-1].get("type") != "result":
        fail(name + " --json-lines", "the last line is not the result")
        return result
    if [l.get("type") for l in parsed].count("result") != 1:
        fail(name + " --json-lines", "more than one result line")
    last = parsed[-1]
    if last["status"] != lines.returncode:
        fail(name + " --json-lines", f"status {last['status']}, exit status {lines.returncode}")
    if lines.returncode != plain.returncode:
        fail(name, f"exit status {lines.returncode} with --json-lines, {plain.returncode} with --json")
    errors = [{k: v for k, v in l.items() if k != "type"} for l in parsed if l.get("type") == "error"]
    if errors != last["result"].get("errors", []):
        fail(name + " --json-lines", "the error lines are not the result's errors")
    return result


def check_rejects(name, value):
    if not problems(value):
        fail("schema", f"accepts {name}")


def main():
    work = tempfile.mkdtemp(prefix="varnelctl-schema-")
    env = dict(os.environ, LANGUAGE="en", LC_ALL="", LANG="C.UTF-8")
    settings = os.path.join(work, "ups.dat")
    with open(os.path.join(work, "mixed.dat"), "w", encoding="utf-8", newline="") as f:
        f.write("RBD,045\r\nNOPE,1\r\nSS,9\r\nRRTCWR,1\r\nMemRMemW,Rack 4\r\n")

    proc, port = start_vups()
    try:
        at = ["--port", port]
        cases = [
            ("ports", ["ports"], 0),
            ("texts", ["texts"], 0),
            ("identify", [*at, "identify"], 0),
            ("show", [*at, "show"], 0),
            ("get", [*at, "get", "RBD", "SS", "MemRMemW", "BUT"], 0),
            ("get unknown key", [*at, "get", "NOPE"], 5),
            ("set --check", [*at, "set", "--check", "RBD=045", "SS=2"], 0),
            ("set", [*at, "set", "RBD=045", "SS=3"], 0),
            ("set unchanged", [*at, "set", "RBD=045"], 0),
            ("set invalid", [*at, "set", "SS=9", "MemRMemW=x"], 5),
            ("set not KEY=VALUE", [*at, "set", "RBD"], 1),
            ("save", [*at, "save", settings], 0),
            ("save -", [*at, "save", "-"], 0),
            ("save unwritable", [*at, "save", os.path.join(work, "no", "such.dat")], 5),
            ("load", [*at, "load", settings], 0),
            ("load with problems", [*at, "load", "mixed.dat"], 5),
            ("load --write", [*at, "--yes", "load", "--write", "mixed.dat"], 5),
            ("load unreadable", [*at, "load", "missing.dat"], 5),
            ("sync-clock", [*at, "sync-clock"], 0),
            ("reset-log unanswered", [*at, "reset-log"], 1),
            ("reset-log", [*at, "--yes", "reset-log"], 0),
            ("reset-battery-counter", [*at, "--yes", "reset-battery-counter"], 0),
            ("restore-defaults", [*at, "--yes", "restore-defaults"], 0),
            ("send", [*at, "send", "Q1"], 0),
            ("send refused", [*at, "send", "XYZ"], 3),
            ("send too long", [*at, "send", "Q" * 40], 5),
            ("unknown command", [*at, "frobnicate"], 1),
            ("usage", ["--port"], 1),
            ("history", ["history", "--since", "-1h"], None),
            ("history bad time", ["history", "--since", "soon"], 1),
            ("no UPS", ["--port", os.path.join(work, "no-such-port"), "show"], 2),
        ]
        results = {}
        for name, args, status in cases:
            results[name] = check(name, args, env, work, status,
                                  text_on_success=args[-2:-1] == ["save"] and args[-1] != "-")
    finally:
        proc.terminate()
        proc.wait()

    # A UPS that takes a write but keeps its value, and one unplugged during a read.
    check("set not kept", ["--port", "PORT", "set", "RBD=045"], env, work, 3,
          vups_args=["--answer", "RBD045=OK"])
    check("show unplugged", ["--port", "PORT", "show"], env, work, 4,
          vups_args=["--unplug-after", "12"])

    # Planted faults in real outputs: each must fail the schema.
    def item0(result):
        return result["items"][0]

    def error0(result):
        return result["errors"][0]

    planted = [
        ("an item's known flag as a string", "show", item0, lambda v: v.update(known="yes")),
        ("an item without its key", "show", item0, lambda v: v.pop("key")),
        ("an input of an unknown kind", "show", item0, lambda v: v.update(input={"kind": "slider"})),
        ("a known value with a reason", "show", item0,
         lambda v: v.update(known=True, reason="no_answer")),
        ("an error of an unknown kind", "set invalid", error0, lambda v: v.update(kind="oops")),
        ("an error without a message", "set invalid", error0, lambda v: v.update(message="")),
    ]
    for name, source, part, plant in planted:
        if not results.get(source):
            continue
        bad = copy.deepcopy(results[source])
        plant(part(bad))
        check_rejects(name, bad)
    check_rejects("a progress line without its total",
                  {"type": "progress", "step": "read", "done": 1})
    check_rejects("a result line whose status is no exit status",
                  {"type": "result", "status": 9, "result": {}})
    check_rejects("a message line of an unknown level",
                  {"type": "message", "level": "warning", "text": "x", "caption": ""})

    if failures:
        print("\n".join(failures))
        sys.exit(1)
    print(f"{len(cases) + 2} runs, both ways, validate against the schema")


main()
