#!/usr/bin/env python3
"""Writes the registry's extra table rows from the Khronos XML (gl.xml).

    generateRows.py --xml gl.xml --declarations headers.i --table glExtensionTable.h
                    --extensions "GL_KHR_debug;GL_ARB_buffer_storage" | all
                    --output glExtensionExtraRows.h

A row's entry points are the commands that the XML requires for its extension in
the desktop GL API, in the XML's order. Each needs a pointer type that the system's
GL headers declare: their PFN...PROC type, or, for the few old functions that
<GL/gl.h> declares only as functions, a type taken from that declaration. The
declarations are read from the headers as the compiler preprocessed them, so that
their include guards count exactly as in a build.

Errors go to standard error, one per line, and end the program with status 1.
"""

import argparse
import difflib
import re
import sys
import xml.etree.ElementTree as ET

DESKTOP_APIS = {"gl", "glcore"}


class Refusal(Exception):
    pass


def read_builtin_rows(table_path):
    """The built-in rows of the table: [(extension, [entry point, ...])] in table order."""
    with open(table_path, encoding="utf-8") as table:
        text = table.read()
    rows = []
    for extension, name in re.findall(r"^\s+ENTRY\((\w+), (\w+), \w+, \w+\) \\$", text, re.MULTILINE):
        if not rows or rows[-1][0] != extension:
            rows.append((extension, []))
        rows[-1][1].append(name)
    if not rows:
        raise Refusal(f"{table_path} holds no ENTRY(extension, entryPoint, pointerType) rows")
    return rows


def read_declarations(preprocessed_path):
    """The pointer types and the function names that the preprocessed GL headers declare."""
    with open(preprocessed_path, encoding="utf-8", errors="replace") as headers:
        text = headers.read()
    pointer_types = set(re.findall(r"\b(PFN\w+PROC)\b", text))
    # Without GL_GLEXT_PROTOTYPES only <GL/gl.h> declares functions.
    functions = set(re.findall(r"\b(gl[A-Z]\w*)\s*\(", text))
    return pointer_types, functions


def desktop_extensions(root):
    """Every desktop GL extension of the XML: {name: [command, ...]}, and the names of
    all the XML's extensions (for suggestions)."""
    desktop = {}
    every = []
    for extension in root.iter("extension"):
        name = extension.get("name")
        every.append(name)
        if not DESKTOP_APIS & set(extension.get("supported", "").split("|")):
            continue
        commands = []
        for require in extension.findall("require"):
            if require.get("api") not in (None, "gl"):
                continue
            for command in require.findall("command"):
                if command.get("name") not in commands:
                    commands.append(command.get("name"))
        desktop[name] = commands
    return desktop, every


def pointer_type(command):
    return "PFN" + command.upper() + "PROC"


def nearest(name, candidates):
    close = difflib.get_close_matches(name, candidates, n=3, cutoff=0.6)
    folded = [c for c in candidates if c.lower() == name.lower() and c not in close]
    return folded + close


def choose(requested, desktop, every, builtin_names, declared):
    """The extra rows [(extension, [command, ...])] and the notes to print."""
    pointer_types, functions = declared

    def missing_commands(commands):
        return [c for c in commands if pointer_type(c) not in pointer_types and c not in functions]

    rows, notes, errors = [], [], []
    if requested == ["all"]:
        commandless, undeclared = 0, 0
        for name in sorted(desktop):
            commands = desktop[name]
            commandless += not commands
            incomplete = bool(missing_commands(commands))
            undeclared += incomplete
            if name not in builtin_names and commands and not incomplete:
                rows.append((name, commands))
        notes.append(f"all: of {len(desktop)} desktop extensions in the XML, {commandless} have no entry points "
                     f"and {undeclared} have some that the system's GL/glext.h does not declare")
        return rows, notes

    for name in dict.fromkeys(requested):  # each name once, in the order given
        if name == "all":
            errors.append("'all' stands alone: it cannot be listed with other names")
        elif name in builtin_names:
            notes.append(f"{name} is a built-in row already")
        elif name not in desktop:
            if name in every:
                errors.append(f"{name} is not a desktop GL extension (the XML has it for OpenGL ES only)")
                continue
            suggestions = nearest(name, every)
            hint = f"; nearest names in the XML: {', '.join(suggestions)}" if suggestions else ""
            errors.append(f"unknown extension {name}{hint}")
        elif not desktop[name]:
            notes.append(f"{name} has no entry points: isSupported answers for it without a row")
        elif missing := missing_commands(desktop[name]):
            errors.append(f"{name} is refused: the system's GL/glext.h does not declare {', '.join(missing)}")
        else:
            rows.append((name, desktop[name]))
    if errors:
        raise Refusal("\n".join(errors))
    return rows, notes


def render(rows, builtin_rows, declared):
    pointer_types, _ = declared
    defined = {name for _, names in builtin_rows for name in names}
    holders = {}
    for extension, names in builtin_rows + rows:
        for name in names:
            holders.setdefault(name, []).append(extension)

    own_types = sorted({c for _, commands in rows for c in commands if pointer_type(c) not in pointer_types})
    entries, new_pointers = [], []
    number = len(builtin_rows)
    for extension, commands in rows:
        number += 1
        entries.append(f"    /* {number:2}. {extension} */ \\")
        for command in commands:
            line = f"    ENTRY({extension}, {command}, {pointer_type(command)}, gl) \\"
            entries.append(line)
            if command not in defined:
                defined.add(command)
                new_pointers.append(line)
    shared = sorted(name for name, where in holders.items() if len(where) > 1)

    out = ["// Generated at configure time by generateRows.py from the Khronos XML: the extra",
           "// rows that GLEXTENSION_EXTENSIONS names. Set the option rather than edit this file.",
           f"// {len(rows)} extra rows, {sum(len(c) for _, c in rows)} entry points, "
           f"{len(new_pointers)} pointers of their own.",
           "#pragma once", ""]
    if own_types:
        out.append("// Old functions that <GL/gl.h> declares without a pointer type: the type of its declaration.")
        out += [f"typedef decltype(&{c}) {pointer_type(c)};" for c in own_types]
        out.append("")
    if shared:
        out.append("// Entry points that more than one row holds, each with one pointer:")
        out += [f"//   {name}: {', '.join(holders[name])}" for name in shared]
        out.append("")
    out += ["// clang-format off",
            "#define GLEXTENSION_EXTRA_ROWS(ENTRY) \\", *entries, "    /* end of the extra rows */", "",
            "// The entries of the extra rows whose pointer no earlier row has.",
            "#define GLEXTENSION_EXTRA_POINTERS(ENTRY) \\", *new_pointers, "    /* end of the new pointers */",
            "// clang-format on", ""]
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--xml", required=True)
    parser.add_argument("--declarations", required=True, help="the GL headers, preprocessed")
    parser.add_argument("--table", required=True, help="glExtensionTable.h with the built-in rows")
    parser.add_argument("--extensions", required=True, help="names separated by ';' or spaces, or all")
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    # No extension name holds a space, so a list written with spaces means the same.
    requested = [name for name in re.split(r"[;\s]+", args.extensions) if name]
    try:
        builtin_rows = read_builtin_rows(args.table)
        declared = read_declarations(args.declarations)
        try:
            root = ET.parse(args.xml).getroot()
        except (OSError, ET.ParseError) as error:
            raise Refusal(f"cannot read {args.xml}: {error}")
        desktop, every = desktop_extensions(root)
        rows, notes = choose(requested, desktop, every, {e for e, _ in builtin_rows}, declared)
    except Refusal as refusal:
        print(refusal, file=sys.stderr)
        return 1

    text = render(rows, builtin_rows, declared)
    try:
        with open(args.output, encoding="utf-8") as old:
            unchanged = old.read() == text
    except OSError:
        unchanged = False
    if not unchanged:  # an unchanged header rebuilds nothing
        with open(args.output, "w", encoding="utf-8") as new:
            new.write(text)
    for note in notes:
        print(note)
    print(f"{len(rows)} extra rows, {sum(len(c) for _, c in rows)} entry points")
    return 0


if __name__ == "__main__":
    sys.exit(main())
