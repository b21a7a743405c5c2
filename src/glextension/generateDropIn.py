#!/usr/bin/env python3
"""Writes the drop-in headers for programs written for other loaders, from the
Khronos XML (gl.xml) and the build's table:

    generateDropIn.py --xml gl.xml [--glx-xml glx.xml] [--wgl-xml wgl.xml]
                      --table glExtensionTable.h --rows-dir DIR --preprocessor "c++;-E;-I..."
                      --output-dir include/glExtension --work-dir DIR

gl.h     the standard names: #define glGenBuffers pglGenBuffers for every command of
         the table but GL 1.0 and 1.1 (the GL library's own exports), and the enums
         of the XML that the system's GL headers lack;
glew.h   gl.h with GLEW's calls, GLEW_VERSION_x_y for every version and GLEW_<name>
         for every extension of the XML, each a query of the registry; GLEW's GLX
         and WGL flags and calls refuse to compile with a message saying so;
glxew.h, wglew.h  a message, for programs that include GLEW's window-system headers.

The table is read through the compiler's preprocessor with the build's generated
rows (--rows-dir), so that new pointers appear here by themselves, and the system's
GL headers' macros through -dM where the preprocessor has it.

Errors go to standard error and end the program with status 1.
"""

import argparse
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

from generateRows import GL_HEADERS, IDENTIFIER, Refusal, is_identifier, run_probe

# APIs of the XML whose enums a program of the table's commands may need.
ENUM_APIS = ("gl", "gles2", "gles1")
# The features whose functions stay the GL library's own.
LIBRARY_FEATURES = ("GL_VERSION_1_0", "GL_VERSION_1_1")
VALUE = re.compile(r"-?(0x[0-9A-Fa-f]+|[0-9]+)\Z")
SUFFIX = {None: "", "u": "u", "ull": "ull"}
ES1_VERSION = re.compile(r"GL_VERSION_ES_C[LM]_\d_\d\Z")


def parse(path):
    try:
        return ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        raise Refusal(f"cannot read {path}: {error}")


def block_apis(element):
    if element.tag == "feature":
        return {element.get("api")}
    return {"gl" if api == "glcore" else api for api in element.get("supported", "").split("|")}


def read_table(preprocessor, table_path, rows_dir, work_dir):
    """The command names of the table's pointers, in table order, and the macros the
    system's GL headers define (None where the preprocessor cannot list them)."""
    probe_dir = os.path.join(work_dir, "dropInProbe")
    os.makedirs(probe_dir, exist_ok=True)
    lines = ['#include "glExtensionTable.h"',
             "#define GLEXTENSION_PROBE_POINTER(row, entryPoint, pointerType, apis) glextensionPointer #entryPoint",
             "GLEXTENSION_POINTERS(GLEXTENSION_PROBE_POINTER)"]
    table_dir = os.path.dirname(os.path.abspath(table_path))
    _, rest = run_probe(preprocessor, os.path.join(probe_dir, "tableProbe.cpp"), lines, [rows_dir, table_dir],
                        table_path)
    pointers = list(dict.fromkeys(re.findall(r'glextensionPointer\s*"(\w+)"', rest)))
    if not pointers:
        raise Refusal(f"{table_path} gives no pointers")

    # The headers' own macros: an enum they define is left to them.
    macros_probe = os.path.join(probe_dir, "macrosProbe.cpp")
    with open(macros_probe, "w", encoding="utf-8") as out:
        out.write("\n".join(GL_HEADERS) + "\n")
    try:
        done = subprocess.run([*preprocessor, "-dM", macros_probe], capture_output=True, text=True,
                              errors="replace", check=False)
    except OSError:
        done = None
    macros = None
    if done is not None and done.returncode == 0:
        macros = set(re.findall(r"^#define\s+([A-Za-z_]\w*)", done.stdout, re.MULTILINE))
    return pointers, macros


def library_functions(root):
    names = set()
    for feature in root.iter("feature"):
        if feature.get("api") == "gl" and feature.get("name") in LIBRARY_FEATURES:
            for require in feature.findall("require"):
                names.update(c.get("name") for c in require.findall("command"))
    return names


def needed_enums(root, macros):
    """[(name, value)] of the enums that the blocks of GL and ES require and that the
    system headers do not define, in XML order; each value the one of desktop GL
    where the APIs differ."""
    values = {}
    for enums in root.findall("enums"):
        for enum in enums.findall("enum"):
            name, value = enum.get("name"), enum.get("value")
            if not is_identifier(name) or value is None or not VALUE.match(value):
                continue
            text = value + SUFFIX.get(enum.get("type"), "")
            api = enum.get("api")
            if name not in values or api in (None, "gl"):
                if api in (None, "gl") or api in ENUM_APIS:
                    values[name] = text
    wanted = []
    for block in list(root.iter("feature")) + list(root.iter("extension")):
        apis = block_apis(block)
        for require in block.findall("require"):
            api = require.get("api")
            if api not in (None, *ENUM_APIS) or not apis & set(ENUM_APIS):
                continue
            wanted += [e.get("name") for e in require.findall("enum")]
    # The ES 1 headers' own version macros say which header came first; they are
    # left to those headers.
    wanted = [name for name in dict.fromkeys(wanted) if name in values and not ES1_VERSION.match(name)]
    if macros is not None:
        wanted = [name for name in wanted if name not in macros]
    return [(name, values[name]) for name in wanted]


def block_names(root, kind):
    """The names of the XML's features (kind "feature") or extensions, each once."""
    return list(dict.fromkeys(b.get("name") for b in root.iter(kind) if is_identifier(b.get("name"))))


GENERATED = ["/* Generated at configure time by generateDropIn.py from the Khronos XML and the",
             "   build's table; regenerated with the build, not edited. */"]


def render_gl(commands, enums):
    out = GENERATED + [
        "/* The standard names of every command of the registry's table, each the p pointer",
        "   that the one registry loads: glGenBuffers(1, &buffer) calls pglGenBuffers, and a",
        "   command the context lacks is null as its pointer is. GL 1.0 and 1.1 functions stay",
        "   the GL library's own. Build the registry with glExtensionInit() once a context is",
        "   current (glExtensionDropIn.h). C99 and C++. */",
        "#ifndef GLEXTENSION_GL_H", "#define GLEXTENSION_GL_H", "",
        "#ifdef __cplusplus",
        "/* Before the names below: its entry-point struct has the commands' names as members. */",
        '#include "glExtension.h"', "#endif", '#include "glExtensionDropIn.h"', ""]
    if enums:
        out.append(f"/* The {len(enums)} enums of the XML's GL and ES blocks that the system's GL headers")
        out.append("   lack; an ES header included first keeps its own. */")
        for name, value in enums:
            out += [f"#ifndef {name}", f"#define {name} {value}", "#endif"]
        out.append("")
    out.append(f"/* {len(commands)} standard names. */")
    out += [f"#define {name} p{name}" for name in commands]
    out += ["", "#endif /* GLEXTENSION_GL_H */", ""]
    return "\n".join(out)


def render_glew(versions, extensions, window_system):
    out = GENERATED + [
        "/* What programs written for GLEW call, over the one registry: glewInit, glewIsSupported,",
        "   glewGetExtension, glewGetErrorString, glewGetString, glewExperimental, a GLEW_<name>",
        "   flag for every version and every extension of the XML, and the commands under their",
        "   standard names (gl.h). Every answer is the context's own: its version and its list of",
        "   names. GLEW's GLX and WGL flags and calls are not provided: using one stops the build",
        "   with a message. */",
        "#ifndef GLEXTENSION_GLEW_H", "#define GLEXTENSION_GLEW_H", "",
        "#if defined(__glew_h__) || defined(__GLEW_H__)",
        '#error "GLEW\'s own GL/glew.h is included already: include glExtension/glew.h instead of it"',
        "#endif",
        "/* GLEW's own guards, so that its header included later is kept out. */",
        "#define __glew_h__", "#define __GLEW_H__", "",
        '#include "gl.h"', "",
        "/* GLEW's header brings GLU in unless told not to; so does this one, where GLU is. */",
        "#if !defined(GLEW_NO_GLU) && defined(__has_include)", "#if __has_include(<GL/glu.h>)",
        "#include <GL/glu.h>", "#endif", "#endif", "",
        "#define GLEW_OK 0", "#define GLEW_NO_ERROR 0", "#define GLEW_ERROR_NO_GL_VERSION 1",
        "#define GLEW_ERROR_GL_VERSION_10_ONLY 2", "#define GLEW_ERROR_GLX_VERSION_11_ONLY 3",
        "#define GLEW_ERROR_NO_GLX_DISPLAY 4", "",
        "#define GLEW_VERSION 1", "#define GLEW_VERSION_MAJOR 2", "#define GLEW_VERSION_MINOR 3",
        "#define GLEW_VERSION_MICRO 4", "",
        "#define GLEW_GET_VAR(x) (x)", "#define GLEW_GET_FUN(x) (x)", "",
        "#define glewInit glExtensionGlewInit",
        "#define glewExperimental (*glExtensionGlewExperimental())",
        "#define glewIsSupported glExtensionGlewIsSupported",
        "#define glewIsExtensionSupported(x) glewIsSupported(x)",
        "#define glewGetExtension glExtensionGlewGetExtension",
        "#define glewGetErrorString glExtensionGlewGetErrorString",
        "#define glewGetString glExtensionGlewGetString", "",
        "/* A flag is a query of the registry by name: constant time, and true only for what",
        "   the context has. */",
        "#define GLEXTENSION_GLEW_FLAG(name) ((GLboolean)glExtensionIsSupported(name))",
        "#define GLEW_VERSION_1_2_1 GLEXTENSION_GLEW_FLAG(\"GL_VERSION_1_2\")"]
    out += [f'#define GLEW_{name[3:]} GLEXTENSION_GLEW_FLAG("{name}")' for name in versions + extensions]
    message = ("GLEW's GLX and WGL flags and calls are not provided by glExtension/glew.h: "
               "ask glewIsSupported(\\\\\\\"GLX_...\\\\\\\") or (\\\\\\\"WGL_...\\\\\\\") instead")
    out += ["", "/* GLEW's GLX and WGL names: a use stops the build, saying why. */",
            "#if defined(__GNUC__) || defined(__clang__)",
            f'#define GLEXTENSION_NO_WINDOW_SYSTEM_GLEW _Pragma("GCC error \\"{message}\\"") 0',
            "#else",
            "#define GLEXTENSION_NO_WINDOW_SYSTEM_GLEW glExtension_glew_h_provides_no_GLXEW_or_WGLEW_names",
            "#endif"]
    calls = ["glxewInit", "glxewIsSupported", "glxewGetExtension", "wglewInit", "wglewIsSupported",
             "wglewGetExtension"]
    out += [f"#define {name} GLEXTENSION_NO_WINDOW_SYSTEM_GLEW" for name in calls]
    for name in window_system:
        prefix = "GLXEW_" if name.startswith("GLX_") else "WGLEW_"
        out.append(f"#define {prefix}{name[4:]} GLEXTENSION_NO_WINDOW_SYSTEM_GLEW")
    out += ["", "#endif /* GLEXTENSION_GLEW_H */", ""]
    return "\n".join(out)


def render_window_system(header):
    return "\n".join(GENERATED + [
        f"/* GLEW's {header} has no counterpart here. */",
        f'#error "glExtension provides no {header}: ask glewIsSupported() of <glExtension/glew.h> about '
        'GLX_ and WGL_ names, and call the window system\'s own functions"', ""])


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as old:
            if old.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as new:
        new.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--xml", required=True)
    parser.add_argument("--glx-xml")
    parser.add_argument("--wgl-xml")
    parser.add_argument("--table", required=True, help="glExtensionTable.h")
    parser.add_argument("--rows-dir", required=True, help="the folder of the build's glExtensionExtraRows.h")
    parser.add_argument("--preprocessor", required=True,
                        help="the compiler and its flags that preprocess to standard output, ';' between")
    parser.add_argument("--output-dir", required=True)
    parser.add_argument("--work-dir", required=True, help="where the preprocessor's probes are written")
    args = parser.parse_args()

    preprocessor = [part for part in args.preprocessor.split(";") if part]
    try:
        root = parse(args.xml)
        os.makedirs(args.output_dir, exist_ok=True)
        pointers, macros = read_table(preprocessor, args.table, args.rows_dir, args.work_dir)
        own = library_functions(root)
        commands = [name for name in pointers if name.startswith("gl") and name not in own]
        enums = needed_enums(root, macros)
        versions = [name for name in block_names(root, "feature")
                    if re.match(r"GL_(ES_)?VERSION_\d_\d\Z", name)]
        extensions = [name for name in block_names(root, "extension") if name.startswith("GL_")]
        window_system = []
        for path, prefix in ((args.glx_xml, "GLX_"), (args.wgl_xml, "WGL_")):
            if path and os.path.exists(path):
                window_system += [n for n in block_names(parse(path), "extension") if n.startswith(prefix)]
    except Refusal as refusal:
        print(refusal, file=sys.stderr)
        return 1
    if any(not IDENTIFIER.match(name) for name in commands):
        print("a command of the table is no C identifier", file=sys.stderr)
        return 1

    write_if_changed(os.path.join(args.output_dir, "gl.h"), render_gl(commands, enums))
    write_if_changed(os.path.join(args.output_dir, "glew.h"), render_glew(versions, extensions, window_system))
    write_if_changed(os.path.join(args.output_dir, "glxew.h"), render_window_system("GL/glxew.h"))
    write_if_changed(os.path.join(args.output_dir, "wglew.h"), render_window_system("GL/wglew.h"))
    print(f"drop-in headers: {len(commands)} standard names, {len(enums)} enums beyond the system's, "
          f"{len(versions)} versions and {len(extensions)} extensions as GLEW_ flags")
    return 0


if __name__ == "__main__":
    sys.exit(main())
