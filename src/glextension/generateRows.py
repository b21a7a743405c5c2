#!/usr/bin/env python3
"""Writes the registry's extra table rows from the Khronos XML (gl.xml).

    generateRows.py --xml gl.xml --table glExtensionTable.h --preprocessor "c++;-E;-I..."
                    --extensions "GL_VERSION_3_3;GL_KHR_debug;GL_OES_vertex_array_object" | all
                    --output glExtensionExtraRows.h

Rows are of two kinds. A version row (GL_VERSION_1_2 ... GL_VERSION_4_6 of desktop GL,
GL_ES_VERSION_2_0 ... GL_ES_VERSION_3_2 of OpenGL ES) carries the commands its XML
feature adds; naming one takes every earlier version of its API too. An extension row
carries the commands the XML requires for it on each API that supports it: desktop GL,
OpenGL ES 2 and later, OpenGL ES 1; a command of two APIs is an entry for each. The
entries' apis tokens say on which contexts they load (see glExtensionTable.h).

The built-in rows and the system's GL headers are read through the compiler's
preprocessor, so that they count exactly as in a build. A command whose pointer type
the headers lack (ES commands, GL 1.0 and 1.1 functions, the KHR names of ES) gets a
typedef written from the XML, as would a type it needs that they lack; each is
guarded by the blocks of the system headers that would declare it, so that an ES
header included before this one is not declared against.

Errors go to standard error, one per line, and end the program with status 1.
"""

import argparse
import difflib
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")
# The XML's declarations of parameters and results: identifiers, spaces and stars.
DECLARATION = re.compile(r"[A-Za-z0-9_ *]*\Z")
# A type declared from the XML: one line of plain C.
TYPE_TEXT = re.compile(r"[A-Za-z0-9_ *(),;]*\Z")
# The names that contextRegistry reads as version rows.
VERSION_ROW = re.compile(r"GL_(ES_)?VERSION_\d_\d\Z", re.IGNORECASE)

# The APIs of the XML that a row can carry commands for, and their entries' tokens.
LOADED_APIS = ("gl", "gles2", "gles1")
FIRST_DESKTOP_ROW = (1, 2)  # GL 1.0 and 1.1 are the GL library's own exports


class Refusal(Exception):
    pass


def is_identifier(name):
    return name is not None and IDENTIFIER.match(name) is not None


# --- The XML ------------------------------------------------------------------------

class Command:
    def __init__(self, element):
        proto = element.find("proto")
        self.name = proto.findtext("name")
        self.result = "".join(_declaration_parts(proto)).strip()
        self.parameters = [" ".join("".join(param.itertext()).split()) for param in element.findall("param")]
        self.types = [t.text for t in proto.iter("ptype")] + [t.text for p in element.findall("param")
                                                              for t in p.iter("ptype")]
        alias = element.find("alias")
        self.alias = alias.get("name") if alias is not None else None


def _declaration_parts(proto):
    """The text of a <proto> without its <name>: the result type."""
    yield proto.text or ""
    for child in proto:
        if child.tag != "name":
            yield child.text or ""
        yield child.tail or ""


class Block:
    """A feature (version) or an extension of the XML."""

    def __init__(self, element, is_feature):
        self.name = element.get("name")
        self.is_feature = is_feature
        if is_feature:
            self.apis = {element.get("api")}
            number = element.get("number", "")
            self.number = tuple(int(part) for part in number.split(".")) if re.match(r"\d+\.\d+\Z", number) else None
        else:
            supported = set(element.get("supported", "").split("|"))
            self.apis = {"gl" if api == "glcore" else api for api in supported}
            self.number = None
        # [(api or None, profile or None, [command names], [type names], [enum names])]
        self.requires = []
        self.removes = []  # [(profile or None, [command names])]
        self._commands = {}
        for child in element:
            commands = [c.get("name") for c in child.findall("command")]
            if child.tag == "require":
                self.requires.append((child.get("api"), child.get("profile"), commands,
                                      [t.get("name") for t in child.findall("type")],
                                      [e.get("name") for e in child.findall("enum")]))
            elif child.tag == "remove":
                self.removes.append((child.get("profile"), commands))

    def commands_for(self, api):
        """[(command, profile)] that this block requires on api, each once, in XML order;
        profile is "compatibility" when every requirement of it is compatibility-only."""
        if api not in self.apis:
            return []
        if api not in self._commands:
            self._commands[api] = self._find_commands(api)
        return self._commands[api]

    def _find_commands(self, api):
        found = {}
        for required_api, profile, commands, *_ in self.requires:
            if required_api not in (None, api):
                continue
            for name in commands:
                only_compatibility = profile == "compatibility"
                found[name] = found.get(name, True) and only_compatibility
        return [(name, "compatibility" if compatibility else None) for name, compatibility in found.items()]

    def type_names(self):
        return [name for _, _, _, types, _ in self.requires for name in types]

    def witnesses(self):
        """The enums of this block's ES-only requirements that have commands: an ES
        header defines them where it declares those commands, even when the desktop
        headers define the block's own macro."""
        return [(api, commands, enums) for api, _, commands, _, enums in self.requires
                if api in ("gles1", "gles2") and commands]


class KhronosXml:
    def __init__(self, path):
        try:
            root = ET.parse(path).getroot()
        except (OSError, ET.ParseError) as error:
            raise Refusal(f"cannot read {path}: {error}")
        self.commands = {}
        for element in root.iter("command"):
            if element.find("proto") is not None:
                parsed = Command(element)
                self.commands.setdefault(parsed.name, parsed)
        self.types = {}  # name -> <type> element (the first, as the headers take it)
        for element in root.iter("type"):
            if element.get("api") not in (None, "gl", "gles2", "gles1"):
                continue
            name = element.get("name") or element.findtext("name")
            if name:
                self.types.setdefault(name, element)
        self.features = [Block(f, True) for f in root.iter("feature")]
        self.extensions = [Block(e, False) for e in root.iter("extension")]
        self.blocks = self.features + self.extensions
        self.block_named = {b.name: b for b in self.blocks}

    def version_rows(self):
        """The features that are rows, by API and in version order: {api: [Block]}."""
        rows = {"gl": [], "gles2": []}
        for feature in self.features:
            api = next(iter(feature.apis))
            if api in rows and feature.number and (api != "gl" or feature.number >= FIRST_DESKTOP_ROW):
                rows[api].append(feature)
        for api in rows:
            rows[api].sort(key=lambda f: f.number)
        return rows


def type_text(element):
    """The C declaration of a <type>, <apientry/> written as glext.h writes it."""
    parts = [element.text or ""]
    for child in element:
        parts.append("APIENTRY" if child.tag == "apientry" else (child.text or ""))
        parts.append(child.tail or "")
    return "".join(parts).strip()


# --- The built-in rows and the system headers, through the preprocessor ---------------

PROBE_END = "glextensionProbeHeadersEnd"
# The system's GL headers, as a build includes them.
GL_HEADERS = ["#ifdef _WIN32", "#include <windows.h>", "#endif", "#include <GL/gl.h>", "#include <GL/glext.h>"]


def run_probe(preprocessor, probe, lines, include_dirs, table_path):
    """Writes probe (the GL headers, a marker, then lines) and runs the preprocessor
    over it with include_dirs on the path. Returns (what the headers gave, what the
    lines gave)."""
    with open(probe, "w", encoding="utf-8") as out:
        out.write("\n".join(GL_HEADERS + [PROBE_END] + lines) + "\n")
    arguments = [*preprocessor, *(f"-I{d}" for d in include_dirs), probe]
    try:
        done = subprocess.run(arguments, capture_output=True, text=True, errors="replace", check=False)
    except OSError as error:
        raise Refusal(f"cannot run the preprocessor {preprocessor[0]}: {error}")
    if done.returncode != 0:
        raise Refusal(f"cannot preprocess <GL/gl.h>, <GL/glext.h> and {table_path}:\n{done.stderr.strip()}")
    headers, marker, rest = done.stdout.partition(PROBE_END)
    if not marker:
        raise Refusal(f"the preprocessor's output of {probe} lacks its marker")
    return headers, rest


def preprocess(preprocessor, table_path, xml, work_dir):
    """Runs the compiler's preprocessor over the GL headers and the built-in table.
    Returns (built-in rows [(row, [entry point])], identifiers the headers declare,
    block names the headers define as macros)."""
    probe_dir = os.path.join(work_dir, "rowsProbe")
    os.makedirs(probe_dir, exist_ok=True)
    # glExtensionTable.h includes the rows being written: a stub stands in for them.
    with open(os.path.join(probe_dir, "glExtensionExtraRows.h"), "w", encoding="utf-8") as stub:
        stub.write("#define GLEXTENSION_EXTRA_ROWS(ENTRY)\n#define GLEXTENSION_EXTRA_POINTERS(ENTRY)\n")
    names = {b.name for b in xml.blocks if is_identifier(b.name)}
    names.update(e for b in xml.blocks for _, _, enums in b.witnesses() for e in enums if is_identifier(e))
    names = sorted(names)
    lines = ['#include "glExtensionTable.h"',
             # Stringized, the tokens stay as written, whatever the headers define.
             "#define GLEXTENSION_PROBE_ENTRY(row, entryPoint, pointerType, apis) "
             "glextensionBuiltinEntry #row #entryPoint #pointerType #apis",
             "GLEXTENSION_BUILTIN_TABLE(GLEXTENSION_PROBE_ENTRY)",
             # A defined block macro expands; an undefined one stays its own name.
             "#define GLEXTENSION_PROBE_MACRO(name) glextensionMacro #name name"]
    lines += [f"GLEXTENSION_PROBE_MACRO({name})" for name in names]
    table_dir = os.path.dirname(os.path.abspath(table_path))
    headers, rest = run_probe(preprocessor, os.path.join(probe_dir, "rowsProbe.cpp"), lines,
                              [probe_dir, table_dir], table_path)

    rows = []
    for row, entry_point, _, _ in re.findall(r'glextensionBuiltinEntry\s*"(\w+)"\s*"(\w+)"\s*"(\w+)"\s*"(\w+)"',
                                             rest):
        if not rows or rows[-1][0] != row:
            rows.append((row, []))
        rows[-1][1].append(entry_point)
    if not rows:
        raise Refusal(f"{table_path} holds no ENTRY(row, entryPoint, pointerType, apis) rows")
    defined = {name for name, value in re.findall(r'glextensionMacro\s*"(\w+)"\s*(\S+)', rest) if value != name}
    return rows, set(re.findall(r"[A-Za-z_]\w*", headers)), defined


# --- Choosing the rows ----------------------------------------------------------------

class Row:
    def __init__(self, name, entries):
        self.name = name
        self.entries = entries  # [(command, apis token)]


def version_row(feature, api, xml):
    # A command that a later feature removes from the core profile is the
    # compatibility profile's only.
    removed = set()
    for later in xml.features:
        if api in later.apis and later.number and later.number > feature.number:
            for profile, commands in later.removes:
                if profile == "core":
                    removed.update(commands)
    entries = []
    for name, profile in feature.commands_for(api):
        if api == "gles2":
            entries.append((name, "gles2"))
        else:
            entries.append((name, "compatibility" if profile or name in removed else "gl"))
    return Row(feature.name, entries)


def extension_row(extension):
    entries = []
    for api in LOADED_APIS:
        for name, profile in extension.commands_for(api):
            entries.append((name, "compatibility" if api == "gl" and profile else api))
    return Row(extension.name, entries)


def nearest(name, candidates):
    close = difflib.get_close_matches(name, candidates, n=3, cutoff=0.6)
    folded = [c for c in candidates if c.lower() == name.lower() and c not in close]
    return folded + close


def own_rows(builtin_rows, xml):
    """The built-in GL rows' own commands of the XML beyond those they load already
    (glGenBuffersARB beside glGenBuffers): [Row], one per built-in row the XML has as
    an extension of GL or ES, empty where it adds nothing."""
    extensions = {e.name: e for e in xml.extensions}
    rows = []
    for name, entry_points in builtin_rows:
        extension = extensions.get(name)
        if extension is None or not loaded_apis(extension):
            continue
        loaded = set(entry_points)
        rows.append(Row(name, [(command, apis) for command, apis in extension_row(extension).entries
                               if command not in loaded]))
    return rows


def choose(requested, xml, builtin_names):
    """The extra rows [Row] in table order (versions, then extensions by name) and the
    notes to print."""
    versions = xml.version_rows()
    features = {f.name: f for f in xml.features}
    extensions = {e.name: e for e in xml.extensions}
    notes, errors = [], []
    wanted_versions = {"gl": 0, "gles2": 0}  # how many of each API's rows, oldest first
    wanted_extensions = []

    everything = requested == ["all"]
    if requested == []:
        notes.append("no extra rows: the built-in rows alone")
    elif everything:
        for api in versions:
            wanted_versions[api] = len(versions[api])
        commandless = builtin = elsewhere = 0
        for extension in xml.extensions:
            if extension.name in builtin_names:
                builtin += 1
            elif not loaded_apis(extension):
                elsewhere += 1
            elif extension_row(extension).entries:
                wanted_extensions.append(extension)
            else:
                commandless += 1
        notes.append(f"all: {sum(wanted_versions.values())} versions and {len(wanted_extensions)} of the XML's "
                     f"{len(xml.extensions)} extensions (the rest: {commandless} without entry points, {builtin} "
                     f"built-in rows, {elsewhere} for other APIs)")
    else:
        for name in dict.fromkeys(requested):  # each name once
            if name == "all":
                errors.append("'all' stands alone: it cannot be listed with other names")
            elif name in builtin_names:
                notes.append(f"{name} is a built-in row already")
            elif name in features:
                feature = features[name]
                api = next(iter(feature.apis))
                if feature in versions.get(api, []):
                    wanted_versions[api] = max(wanted_versions[api], versions[api].index(feature) + 1)
                elif api in ("gl", "gles1"):
                    library = "GL library's" if api == "gl" else "OpenGL ES 1 library's"
                    notes.append(f"{name} has no row: its functions are the {library} own exports")
                else:
                    errors.append(f"{name} is a version of {api}, which the registry does not load")
            elif name in extensions:
                extension = extensions[name]
                if not loaded_apis(extension):
                    errors.append(f"{name} is for none of GL, OpenGL ES 1 and OpenGL ES 2 "
                                  f"(the XML supports it on: {'|'.join(sorted(extension.apis)) or 'nothing'})")
                elif not extension_row(extension).entries:
                    notes.append(f"{name} has no entry points: isSupported answers for it without a row")
                else:
                    wanted_extensions.append(extension)
            else:
                suggestions = nearest(name, list(features) + list(extensions))
                hint = f"; nearest names in the XML: {', '.join(suggestions)}" if suggestions else ""
                kind = "version" if VERSION_ROW.match(name) else "extension"
                errors.append(f"unknown {kind} {name}{hint}")
    if errors:
        raise Refusal("\n".join(errors))

    rows = [version_row(feature, api, xml) for api in versions for feature in versions[api][:wanted_versions[api]]]
    for api in versions:
        if wanted_versions[api] > 1 and not everything:
            taken = versions[api][:wanted_versions[api]]
            notes.append(f"{taken[-1].name} takes the earlier versions with it, from {taken[0].name}")
    # Extension rows in name order: the registry's index of them is sorted at compile
    # time by insertion, which sorted rows make short.
    rows += [extension_row(e) for e in sorted(wanted_extensions, key=lambda e: e.name)]
    return rows, notes


def loaded_apis(extension):
    return [api for api in LOADED_APIS if api in extension.apis]


def check_names(rows, xml):
    """Every name that reaches the generated C must be a C identifier, and every
    command a command the XML declares."""
    errors = []
    for chosen in rows:
        if not is_identifier(chosen.name):
            errors.append(f"the XML's name {chosen.name!r} is not a C identifier")
            continue
        if VERSION_ROW.match(chosen.name) and chosen.name not in {f.name for f in xml.features}:
            errors.append(f"the extension {chosen.name} is named like a version")
        for name, _ in chosen.entries:
            if not is_identifier(name):
                errors.append(f"{chosen.name}: the XML's command name {name!r} is not a C identifier")
            elif name not in xml.commands:
                errors.append(f"{chosen.name} is refused: the XML declares no command {name}")
    if errors:
        raise Refusal("\n".join(dict.fromkeys(errors)))


# --- Aliases ---------------------------------------------------------------------------

def fallbacks(pointer_names, rows, xml):
    """[(command, fallback)]: for each pointer of the build, the command the XML names
    as its alias, where the build has a pointer for it too, to be looked up when the
    command's own name finds nothing. A command that others are aliases of
    (glGenBuffers, of glGenBuffersARB) falls back to one of them: one that a row holds
    beside it for the same contexts where there is one (glDebugMessageCallbackARB,
    not the ES name glDebugMessageCallbackKHR), else the first in the XML."""
    present = set(pointer_names)
    aliased_by = {}  # command -> the commands that name it as their alias, in XML order
    for name, command in xml.commands.items():
        if command.alias:
            aliased_by.setdefault(command.alias, []).append(name)
    def same_contexts(a, b):
        return a == b or "any" in (a, b) or {a, b} == {"gl", "compatibility"}

    neighbours = {}  # command -> the commands rows hold beside it, for the same contexts
    for chosen in rows:
        for name, apis in chosen.entries:
            near = neighbours.setdefault(name, set())
            near.update(other for other, other_apis in chosen.entries if same_contexts(apis, other_apis))
    pairs = []
    for name in pointer_names:
        command = xml.commands.get(name)
        target = command.alias if command else None
        if target in present and target != name:
            pairs.append((name, target))
            continue
        candidates = [c for c in aliased_by.get(name, []) if c in present and c != name]
        if candidates:
            near = [c for c in candidates if c in neighbours.get(name, ())]
            pairs.append((name, (near or candidates)[0]))
    return pairs


# --- Types the system headers lack ------------------------------------------------------

def pointer_type(name):
    return "PFN" + name.upper() + "PROC"


def pointer_typedef(declared):
    parameters = ", ".join(declared.parameters) if declared.parameters else "void"
    return f"typedef {declared.result.strip()} (APIENTRYP {pointer_type(declared.name)}) ({parameters});"


def block_index(xml):
    """{command: {block name: set of APIs on which the block requires it}} and
    {type: [block names that require it or whose commands use it]}, in XML order."""
    commands, types = {}, {}
    for candidate in xml.blocks:
        for api in LOADED_APIS:
            for name, _ in candidate.commands_for(api):
                commands.setdefault(name, {}).setdefault(candidate.name, set()).add(api)
                for type_name in xml.commands[name].types if name in xml.commands else []:
                    users = types.setdefault(type_name, [])
                    if candidate.name not in users:
                        users.append(candidate.name)
        for type_name in candidate.type_names():
            users = types.setdefault(type_name, [])
            if candidate.name not in users:
                users.append(candidate.name)
    return commands, types


def command_guards(name, xml, index, defined):
    """The blocks of the system headers that declare name's pointer type: a block
    counts when every header that has it declares the type in it (each API the block
    is for requires the command), and when no header that this one includes defines
    it already (it would never guard then)."""
    guards = []
    for block_name, apis in index.get(name, {}).items():
        candidate = xml.block_named[block_name]
        if not is_identifier(block_name):
            continue
        if block_name in defined:
            # An ES header that came first declared name if it defined an enum of
            # the ES-only requirement that lists name.
            for _, commands, enums in candidate.witnesses():
                witness = next((e for e in enums if e not in defined and is_identifier(e)), None)
                if name in commands and witness:
                    guards.append(witness)
            continue
        # GLES/gl.h declares the functions of ES 1.0 without pointer types.
        if candidate.is_feature and apis == {"gles1"}:
            continue
        if not candidate.is_feature and apis != set(loaded_apis(candidate)):
            continue
        guards.append(block_name)
    return guards


def type_guards(name, xml, index, defined):
    """The blocks of the system headers in which a type is declared: those that
    require it or whose commands use it (or their witnesses, as for commands)."""
    guards = []
    for block_name in index.get(name, []):
        if not is_identifier(block_name):
            continue
        if block_name not in defined:
            guards.append(block_name)
            continue
        for _, commands, enums in xml.block_named[block_name].witnesses():
            witness = next((e for e in enums if e not in defined and is_identifier(e)), None)
            if witness and any(name in xml.commands[c].types for c in commands if c in xml.commands):
                guards.append(witness)
    return list(dict.fromkeys(guards))


def declarations(rows, xml, declared, defined):
    """The guarded typedefs the rows' pointer types need: [(guards, [line])] in the
    order they must come."""
    commands = list(dict.fromkeys(name for chosen in rows for name, _ in chosen.entries))
    missing = [name for name in commands if pointer_type(name) not in declared]
    errors = []
    types = []  # type names to declare, each after those it requires

    def need_type(type_name, used_by):
        if type_name in declared or type_name in types:
            return
        element = xml.types.get(type_name)
        if element is None:
            errors.append(f"{used_by} is refused: neither the system's GL headers nor the XML declare "
                          f"its type {type_name}")
            return
        requires = element.get("requires")
        if requires and requires != "khrplatform":
            need_type(requires, type_name)
        text = type_text(element)
        if not is_identifier(type_name) or not TYPE_TEXT.match(text):
            errors.append(f"the XML's type {type_name!r} cannot be declared from {text!r}")
            return
        types.append(type_name)

    command_index, type_index = block_index(xml)
    lines = []
    for name in missing:
        entry = xml.commands[name]
        if not all(DECLARATION.match(part) for part in [entry.result, *entry.parameters]):
            errors.append(f"the XML's declaration of {name} is not plain C")
            continue
        for type_name in entry.types:
            need_type(type_name, name)
        lines.append((tuple(command_guards(name, xml, command_index, defined)), pointer_typedef(entry)))
    if errors:
        raise Refusal("\n".join(dict.fromkeys(errors)))
    type_lines = [(tuple(type_guards(t, xml, type_index, defined)), type_text(xml.types[t])) for t in types]
    return group(type_lines), group(lines)


def group(lines):
    """Lines of one guard together, in the order of each guard's first line."""
    groups = {}
    for guards, line in lines:
        groups.setdefault(guards, []).append(line)
    return list(groups.items())


def guarded(groups):
    out = []
    for guards, lines in groups:
        if guards:
            out.append("#if " + " && ".join(f"!defined({g})" for g in guards))
        out += lines
        if guards:
            out.append("#endif")
    return out


# --- The header ----------------------------------------------------------------------

def render(rows, builtin_rows, own, type_groups, pointer_groups, xml):
    defined = {name for _, names in builtin_rows for name in names}
    pointer_names = list(dict.fromkeys(name for _, names in builtin_rows for name in names))
    new_pointers = []

    def entry_lines(chosen):
        lines = []
        for name, apis in chosen.entries:
            line = f"    ENTRY({chosen.name}, {name}, {pointer_type(name)}, {apis}) \\"
            lines.append(line)
            if name not in defined:
                defined.add(name)
                pointer_names.append(name)
                new_pointers.append(line)
        return lines

    own_macros = []
    for chosen in own:
        own_macros += [f"#define GLEXTENSION_OWN_{chosen.name}(ENTRY) \\", *entry_lines(chosen),
                       "    /* end of the row's own commands */", ""]
    entries = []
    number = len(builtin_rows)
    for chosen in rows:
        number += 1
        entries.append(f"    /* {number:2}. {chosen.name} */ \\")
        entries += entry_lines(chosen)
    entry_count = sum(len(chosen.entries) for chosen in rows)
    own_count = sum(len(chosen.entries) for chosen in own)
    pairs = fallbacks(pointer_names, [Row(name, [(n, "any") for n in names]) for name, names in builtin_rows] +
                      own + rows, xml)

    out = ["// Generated at configure time by generateRows.py from the Khronos XML: the extra",
           "// rows that GLEXTENSION_EXTENSIONS names, the built-in rows' own commands and the",
           "// XML's aliases. Set the option rather than edit this file.",
           f"// {len(rows)} extra rows, {entry_count} entry points; {own_count} own commands of the built-in "
           f"rows; {len(new_pointers)} pointers of their own; {len(pairs)} aliases.",
           "// The GL headers come first (glExtensionC.h includes them).",
           "#pragma once", ""]
    if type_groups:
        out.append("// Types of the XML that the system's GL headers lack, guarded by the blocks of the")
        out.append("// ES headers that declare them.")
        out += guarded(type_groups) + [""]
    if pointer_groups:
        out.append("// Pointer types that the system's GL headers lack, from the XML's declarations,")
        out.append("// guarded by the blocks of the headers that declare them.")
        out += guarded(pointer_groups) + [""]
    out += ["// clang-format off",
            "// The commands the XML gives each built-in row beyond those it loads by their core",
            "// names: the end of that row in the table.",
            "#define GLEXTENSION_BUILTIN_OWN_COMMANDS 1", *own_macros,
            "#define GLEXTENSION_EXTRA_ROWS(ENTRY) \\", *entries, "    /* end of the extra rows */", "",
            "// The entries whose pointer no earlier row has: the built-in rows' own commands,",
            "// then the extra rows'.",
            "#define GLEXTENSION_EXTRA_POINTERS(ENTRY) \\", *new_pointers, "    /* end of the new pointers */", "",
            "// ALIAS(command, fallback): the command the XML names as an alias of command (or",
            "// that names it as one), looked up where command's own name finds nothing.",
            "#define GLEXTENSION_ALIASES(ALIAS) \\", *[f"    ALIAS({a}, {b}) \\" for a, b in pairs],
            "    /* end of the aliases */",
            "// clang-format on", ""]
    return "\n".join(out), entry_count, own_count, len(pairs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--xml", required=True)
    parser.add_argument("--table", required=True, help="glExtensionTable.h with the built-in rows")
    parser.add_argument("--preprocessor", required=True,
                        help="the compiler and its flags that preprocess to standard output, ';' between")
    parser.add_argument("--extensions", required=True, help="names separated by ';' or spaces, or all")
    parser.add_argument("--output", required=True)
    parser.add_argument("--work-dir", help="where the preprocessor's probe is written (default: beside the output)")
    args = parser.parse_args()

    # No name holds a space, so a list written with spaces means the same.
    requested = [name for name in re.split(r"[;\s]+", args.extensions) if name]
    preprocessor = [part for part in args.preprocessor.split(";") if part]
    try:
        xml = KhronosXml(args.xml)
        work_dir = args.work_dir or os.path.dirname(os.path.abspath(args.output))
        builtin_rows, declared, defined = preprocess(preprocessor, args.table, xml, work_dir)
        rows, notes = choose(requested, xml, {name for name, _ in builtin_rows})
        own = own_rows(builtin_rows, xml)
        check_names(own + rows, xml)
        type_groups, pointer_groups = declarations(own + rows, xml, declared, defined)
    except Refusal as refusal:
        print(refusal, file=sys.stderr)
        return 1

    text, entry_count, own_count, alias_count = render(rows, builtin_rows, own, type_groups, pointer_groups, xml)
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
    print(f"{len(rows)} extra rows, {entry_count} entry points; {own_count} own commands of the built-in rows; "
          f"{alias_count} aliases")
    return 0


if __name__ == "__main__":
    sys.exit(main())
