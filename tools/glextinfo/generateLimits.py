#!/usr/bin/env python3
"""Writes limitsTable.inc, the implementation limits that glextinfo --limits reads,
from the Khronos XML registry (gl.xml).

A limit is every GL_MAX_* enum of gl.xml, and the few other enums that bound an
implementation listed in EXTRAS, less those of EXCLUDED, which are no glGet query.
Each comes with the versions (api:major.minor) and extensions whose <require> names
it: glextinfo asks for it on a context that reaches one of those versions or lists
one of those extensions. Names of one value are one limit; they stand together, the
name that a version brings first, so that a context shows the core name where it
has one.

    generateLimits.py --xml /usr/share/khronos-api/gl.xml --out limitsTable.inc
"""
import argparse
import re
import sys
import xml.etree.ElementTree as ET

# Not GL_MAX_*, yet limits of an implementation that a glGet query reads.
EXTRAS = {
    "GL_ALIASED_LINE_WIDTH_RANGE",
    "GL_ALIASED_POINT_SIZE_RANGE",
    "GL_SMOOTH_LINE_WIDTH_RANGE",
    "GL_SMOOTH_POINT_SIZE_RANGE",
    "GL_SMOOTH_LINE_WIDTH_GRANULARITY",
    "GL_SMOOTH_POINT_SIZE_GRANULARITY",
    "GL_SUBPIXEL_BITS",
    "GL_MIN_PROGRAM_TEXEL_OFFSET",
    "GL_MIN_PROGRAM_TEXTURE_GATHER_OFFSET",
    "GL_MIN_FRAGMENT_INTERPOLATION_OFFSET",
    "GL_FRAGMENT_INTERPOLATION_OFFSET_BITS",
    "GL_MIN_MAP_BUFFER_ALIGNMENT",
    "GL_TEXTURE_BUFFER_OFFSET_ALIGNMENT",
    "GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT",
    "GL_SHADER_STORAGE_BUFFER_OFFSET_ALIGNMENT",
    "GL_VIEWPORT_BOUNDS_RANGE",
    "GL_VIEWPORT_SUBPIXEL_BITS",
    "GL_NUM_COMPRESSED_TEXTURE_FORMATS",
    "GL_NUM_PROGRAM_BINARY_FORMATS",
    "GL_NUM_SHADER_BINARY_FORMATS",
    "GL_NUM_SHADING_LANGUAGE_VERSIONS",
}

# GL_MAX_* enums that are no glGet query: a blend equation, and parameters of
# glGetInternalformativ, glGetProgramInterfaceiv and glGetConvolutionParameteriv.
EXCLUDED = {
    "GL_MAX",
    "GL_MAX_EXT",
    "GL_MAX_WIDTH",
    "GL_MAX_HEIGHT",
    "GL_MAX_DEPTH",
    "GL_MAX_LAYERS",
    "GL_MAX_COMBINED_DIMENSIONS",
    "GL_MAX_NAME_LENGTH",
    "GL_MAX_NUM_ACTIVE_VARIABLES",
    "GL_MAX_NUM_COMPATIBLE_SUBROUTINES",
    "GL_MAX_CONVOLUTION_WIDTH",
    "GL_MAX_CONVOLUTION_WIDTH_EXT",
    "GL_MAX_CONVOLUTION_HEIGHT",
    "GL_MAX_CONVOLUTION_HEIGHT_EXT",
}

# Three values, one per dimension, read with glGetIntegeri_v.
INDEXED = {
    "GL_MAX_COMPUTE_WORK_GROUP_COUNT",
    "GL_MAX_COMPUTE_WORK_GROUP_SIZE",
    "GL_MAX_COMPUTE_FIXED_GROUP_SIZE_ARB",
    "GL_MAX_COMPUTE_VARIABLE_GROUP_SIZE_ARB",
    "GL_MAX_MESH_WORK_GROUP_SIZE_NV",
    "GL_MAX_TASK_WORK_GROUP_SIZE_NV",
}

# Limits of an assembly program target, read with glGetProgramivARB for the target of
# each of these extensions that names them. GL_ARB_fragment_program takes every query
# of GL_ARB_vertex_program too (its address registers being 0), so what the vertex
# extension names counts for both targets.
PROGRAM = re.compile(
    r"GL_MAX_PROGRAM_(NATIVE_)?(INSTRUCTIONS|TEMPORARIES|PARAMETERS|ATTRIBS|ADDRESS_REGISTERS|"
    r"LOCAL_PARAMETERS|ENV_PARAMETERS|ALU_INSTRUCTIONS|TEX_INSTRUCTIONS|TEX_INDIRECTIONS)_ARB$"
)
PROGRAM_EXTENSIONS = ("GL_ARB_vertex_program", "GL_ARB_fragment_program")

APIS = ("gl", "gles1", "gles2")


def read(path):
    root = ET.parse(path).getroot()
    values = {}
    for enum in root.iter("enum"):
        name, value = enum.get("name"), enum.get("value")
        if name and value and enum.get("api") in (None, "gl", "gles2", "gles1"):
            values.setdefault(name, value)
    sources = {}
    for feature in root.findall("feature"):
        if feature.get("api") not in APIS:
            continue
        token = feature.get("api") + ":" + feature.get("number")
        for require in feature.findall("require"):
            for enum in require.findall("enum"):
                sources.setdefault(enum.get("name"), []).append(token)
    for extension in root.find("extensions"):
        supported = extension.get("supported", "").split("|")
        if not any(api in supported for api in APIS + ("glcore",)):
            continue
        for require in extension.findall("require"):
            for enum in require.findall("enum"):
                sources.setdefault(enum.get("name"), []).append(extension.get("name"))
    return values, sources


def kindOf(name):
    if name in INDEXED:
        return "indexed"
    if PROGRAM.match(name):
        return "program"
    return "scalar"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--xml", required=True)
    parser.add_argument("--out", required=True)
    arguments = parser.parse_args()
    values, sources = read(arguments.xml)

    limits = []
    for name, value in values.items():
        if not (name.startswith("GL_MAX_") or name in EXTRAS) or name in EXCLUDED:
            continue
        tokens = sources.get(name, [])
        kind = kindOf(name)
        if kind == "program":
            tokens = [token for token in tokens if token in PROGRAM_EXTENSIONS]
            if PROGRAM_EXTENSIONS[0] in tokens:
                tokens = list(PROGRAM_EXTENSIONS)
        if not tokens:
            continue
        # Unique, in the XML's order: versions first, as they come, then extensions.
        tokens = list(dict.fromkeys(tokens))
        versions = [token for token in tokens if ":" in token]
        limits.append((int(value, 0), 0 if versions else 1, name, kind, versions + sorted(set(tokens) - set(versions))))
    limits.sort(key=lambda limit: (limit[0], limit[1], limit[2]))

    lines = [
        "// The implementation limits that glextinfo --limits reads, from the Khronos XML",
        "// registry: written by generateLimits.py (its docstring says which enums and",
        "// why); run it again rather than editing this file.",
        "// LIMIT(value, name, kind, the versions and extensions that bring it)",
    ]
    for value, _, name, kind, tokens in limits:
        lines.append('LIMIT(0x%04X, "%s", %s, "%s")' % (value, name, kind, " ".join(tokens)))
    text = "\n".join(lines) + "\n"
    if arguments.out == "-":
        sys.stdout.write(text)
    else:
        with open(arguments.out, "w") as out:
            out.write(text)


if __name__ == "__main__":
    main()
