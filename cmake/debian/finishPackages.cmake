# Run by cpack after it has made the Debian packages (CPACK_POST_BUILD_SCRIPTS),
# with CPACK_PACKAGE_FILES naming them. Each is unpacked and built again with
# what CPack of this version cannot give:
#   - Multi-Arch: same on the packages CPACK_GLEXTENSION_MULTIARCH_PACKAGES names;
#   - no postinst or postrm calling ldconfig: the ldconfig trigger of the runtime
#     package renews the loader's cache, and no package needs a maintainer script;
#   - the binaries stripped as Debian strips them, .comment and .note included;
#   - the runtime package's symbols file, made by dpkg-gensymbols from the library
#     against CPACK_GLEXTENSION_SYMBOLS_FILE: a symbol the file lists that the
#     library lacks stops the packaging (new symbols are taken, with this version);
#   - control files 0644 and md5sums of the stripped files, owned by root.
set(work ${CPACK_GLEXTENSION_WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    # No package is left as CPack made it, to be taken for a finished one.
    file(REMOVE ${CPACK_PACKAGE_FILES})
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command} failed (${status}):\n${output}")
  endif()
  set(runOutput "${output}" PARENT_SCOPE)
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  get_filename_component(name ${deb} NAME)
  set(tree ${work}/${name})
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${work})
  run(dpkg-deb --raw-extract ${deb} ${tree})
  run(dpkg-deb --field ${deb} Package)
  string(STRIP "${runOutput}" package)
  run(dpkg-deb --field ${deb} Version)
  string(STRIP "${runOutput}" version)

  # The scripts CPack writes for a library in /usr/lib call ldconfig and nothing
  # else; the trigger does that.
  foreach(script postinst postrm)
    if(EXISTS ${tree}/DEBIAN/${script})
      file(STRINGS ${tree}/DEBIAN/${script} lines)
      list(FILTER lines EXCLUDE REGEX "^[ \t]*(#!/bin/sh|set -e|ldconfig|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then|fi|)$")
      if(lines)
        file(REMOVE ${CPACK_PACKAGE_FILES})
        message(FATAL_ERROR "${package}: ${script} does more than call ldconfig: ${lines}")
      endif()
      file(REMOVE ${tree}/DEBIAN/${script})
    endif()
  endforeach()

  # Stripped as dh_strip does: shared libraries of what others need not see too.
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${tree}/*)
  list(FILTER files EXCLUDE REGEX "^${tree}/DEBIAN/")
  foreach(file IN LISTS files)
    if(IS_SYMLINK ${file})
      continue()
    endif()
    file(READ ${file} magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
      continue()
    endif()
    if(file MATCHES "\\.so(\\.[0-9]+)*$")
      run(strip --remove-section=.comment --remove-section=.note --strip-unneeded ${file})
    else()
      run(strip --remove-section=.comment --remove-section=.note ${file})
    endif()
  endforeach()

  # Installed-Size as dpkg-gencontrol counts it, of the stripped files: each file
  # in KiB rounded up, each directory and link one.
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${tree}/*)
  list(FILTER entries EXCLUDE REGEX "^${tree}/DEBIAN(/|$)")
  set(installedSize 0)
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK ${entry} OR IS_DIRECTORY ${entry})
      math(EXPR installedSize "${installedSize} + 1")
    else()
      file(SIZE ${entry} bytes)
      math(EXPR installedSize "${installedSize} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()

  file(STRINGS ${tree}/DEBIAN/control control)
  list(TRANSFORM control REPLACE "^Installed-Size: .*" "Installed-Size: ${installedSize}")
  if(package IN_LIST CPACK_GLEXTENSION_MULTIARCH_PACKAGES)
    set(fields "")
    foreach(line IN LISTS control)
      list(APPEND fields "${line}")
      if(line MATCHES "^Architecture: ")
        list(APPEND fields "Multi-Arch: same")
      endif()
    endforeach()
    if(NOT "Multi-Arch: same" IN_LIST fields)
      file(REMOVE ${CPACK_PACKAGE_FILES})
      message(FATAL_ERROR "${package}: no Architecture field in its control file")
    endif()
    set(control "${fields}")
  endif()
  list(JOIN control "\n" control)
  file(WRITE ${tree}/DEBIAN/control "${control}\n")

  if(package STREQUAL CPACK_GLEXTENSION_RUNTIME_PACKAGE)
    file(GLOB libraries RELATIVE ${tree} ${tree}/usr/lib/*.so.* ${tree}/usr/lib/*/*.so.*)
    list(FILTER libraries EXCLUDE REGEX "^.*\\.so\\.[0-9]+$")
    if(NOT libraries)
      file(REMOVE ${CPACK_PACKAGE_FILES})
      message(FATAL_ERROR "${package}: no shared library to make a symbols file of")
    endif()
    # -c1: a symbol of the reference that the library lacks fails; its output
    # lists every difference.
    run(dpkg-gensymbols -p${package} -v${version} -P${tree} -e${tree}/${libraries}
        -I${CPACK_GLEXTENSION_SYMBOLS_FILE} -O${tree}/DEBIAN/symbols -c1)
    if(runOutput)
      message(STATUS "${package}: the symbols differ from ${CPACK_GLEXTENSION_SYMBOLS_FILE}:\n${runOutput}")
    endif()
  endif()

  # md5sums of what the package holds now.
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/*)
  list(FILTER files EXCLUDE REGEX "^DEBIAN/")
  list(SORT files)
  set(sums "")
  foreach(file IN LISTS files)
    if(NOT IS_SYMLINK ${tree}/${file})
      file(MD5 ${tree}/${file} sum)
      string(APPEND sums "${sum}  ${file}\n")
    endif()
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
  file(GLOB controlFiles ${tree}/DEBIAN/*)
  file(CHMOD ${controlFiles} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(CHMOD ${tree}/DEBIAN DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)

  file(REMOVE ${deb})
  run(dpkg-deb --root-owner-group -Zxz --build ${tree} ${deb})
  file(REMOVE_RECURSE ${tree})
  message(STATUS "${name}: Multi-Arch, stripping, maintainer scripts and symbols done")
endforeach()
