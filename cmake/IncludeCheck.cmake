# The folders are the layers: which folder's code may include which. This is
# the table of the README's Layout section in the form the check reads; the
# two change together.
#
# A file belongs to the longest folder of the table its path begins with
# (forms/detail/ is part of forms/). A folder may include its own files and
# those of the folders it names, and of what those may include in turn. A
# folder's tests/ may include what the folder may, the folder itself, the
# test-support layers and the host (tests run on real project files); no
# other folder includes the files of its tests/.
#
#   cmake -DSOURCE_DIR=<tree> -P cmake/IncludeCheck.cmake
# checks a tree and exits non-zero naming every include against the table;
# the configure runs the same check on this tree.

cmake_policy(VERSION 3.25)

set(TNWK_LAYERS
    "platform:"
    "platform/posix: platform"
    "platform/windows: platform"
    "resources:"
    "shell/runtime: platform resources"
    "shell/vbide: shell/runtime"
    "shell/basic: shell/runtime"
    "support_form: shell/runtime"
    "util: shell/runtime"
    "analysis: util shell/vbide shell/basic"
    "host: platform shell/runtime shell/vbide shell/basic"
    "generator: analysis platform support_form"
    "project_info: generator"
    "forms: shell/runtime"
    "forms/testing: forms"
    "util/window: util forms"
    "support_form/dialog: support_form util forms"
    "controls: util/window"
    "about: controls"
    "generator/dialog: generator controls"
    "project_info/window: project_info controls"
    "shell/addin: about generator/dialog project_info/window"
    "cli: shell/addin host"
    "environment: shell/addin host support_form/dialog"
    "environment/testing: environment testing"
    "tools: about generator/dialog support_form/dialog"
    "vb6: shell/addin host"
    "vb6/testing: vb6 host"
    "testing: generator host shell/addin"
    "bench: host"
    "fuzz: shell/addin host"
)

# What every tests/ folder may include beside its own folder's closure.
set(TNWK_TEST_SUPPORT testing forms/testing environment/testing vb6/testing host)

# Includes that run against the table on purpose, each with its reason, as
# "file -> included file". Keep this list as short as it can be.
set(TNWK_LAYER_EXCEPTIONS
)

function(_tnwk_layer_key folder out)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    set(${out} ${key} PARENT_SCOPE)
endfunction()

# The table's folder a path belongs to (the longest that begins it), or "".
function(_tnwk_layer_of path folders out)
    set(best "")
    string(LENGTH "" best_len)
    foreach(f IN LISTS folders)
        string(LENGTH "${f}" len)
        string(FIND "${path}/" "${f}/" at)
        if(at EQUAL 0 AND len GREATER best_len)
            set(best ${f})
            set(best_len ${len})
        endif()
    endforeach()
    set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Checks every source of the table's folders under source_dir; returns the
# messages of the includes against it in out (empty when none).
function(tnwk_check_includes source_dir out)
    set(folders)
    foreach(row IN LISTS TNWK_LAYERS)
        string(REGEX MATCH "^([^:]+):(.*)$" _ "${row}")
        set(folder ${CMAKE_MATCH_1})
        string(STRIP "${CMAKE_MATCH_2}" uses)
        separate_arguments(uses UNIX_COMMAND "${uses}")
        list(APPEND folders ${folder})
        _tnwk_layer_key(${folder} key)
        set(direct_${key} ${uses})
    endforeach()
    # Closure of each folder's uses (the table is small; a fixed point).
    foreach(folder IN LISTS folders)
        _tnwk_layer_key(${folder} key)
        set(closure ${direct_${key}})
        set(queue ${closure})
        while(queue)
            list(POP_FRONT queue f)
            _tnwk_layer_key(${f} fk)
            foreach(g IN LISTS direct_${fk})
                if(NOT g IN_LIST closure)
                    list(APPEND closure ${g})
                    list(APPEND queue ${g})
                endif()
            endforeach()
        endwhile()
        set(allowed_${key} ${closure})
    endforeach()

    set(problems)
    set(tops)
    foreach(folder IN LISTS folders)
        string(REGEX REPLACE "/.*" "" top ${folder})
        list(APPEND tops ${top})
    endforeach()
    list(REMOVE_DUPLICATES tops)
    foreach(top IN LISTS tops)
        file(GLOB_RECURSE files RELATIVE ${source_dir} ${source_dir}/${top}/*.h ${source_dir}/${top}/*.cpp)
        foreach(file IN LISTS files)
            _tnwk_layer_of(${file} "${folders}" layer)
            if(layer STREQUAL "")
                continue()
            endif()
            _tnwk_layer_key(${layer} key)
            set(allowed ${layer} ${allowed_${key}})
            # tests/ below the layer (not below one of its subfolders).
            string(REGEX MATCH "^${layer}/tests/" in_tests "${file}")
            if(in_tests)
                list(APPEND allowed ${layer}/tests ${TNWK_TEST_SUPPORT})
                foreach(s IN LISTS TNWK_TEST_SUPPORT)
                    _tnwk_layer_of(${s} "${folders}" sl)
                    if(sl)
                        _tnwk_layer_key(${sl} sk)
                        list(APPEND allowed ${sl} ${allowed_${sk}})
                    endif()
                endforeach()
            endif()
            file(STRINGS ${source_dir}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
            foreach(line IN LISTS lines)
                string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
                set(included ${CMAKE_MATCH_1})
                if(NOT included MATCHES "/")
                    continue() # beside the including file
                endif()
                if("${file} -> ${included}" IN_LIST TNWK_LAYER_EXCEPTIONS)
                    continue()
                endif()
                _tnwk_layer_of(${included} "${folders}" target)
                # A folder's tests/ are its own: what tests share lives in the
                # test-support layers.
                string(FIND "${included}" "${target}/tests/" into_tests)
                if(NOT target STREQUAL "" AND into_tests EQUAL 0 AND NOT (in_tests AND target STREQUAL layer))
                    list(APPEND problems "${file}: includes \"${included}\", but only ${target}/tests/ may include its tests' files (shared ones go to testing/)")
                    continue()
                endif()
                if(target STREQUAL "" OR target IN_LIST allowed)
                    continue()
                endif()
                set(ok FALSE)
                foreach(a IN LISTS allowed)
                    string(FIND "${included}" "${a}/" at)
                    if(at EQUAL 0)
                        set(ok TRUE)
                    endif()
                endforeach()
                if(NOT ok)
                    list(JOIN allowed_${key} ", " may)
                    list(APPEND problems "${file}: includes \"${included}\", but ${layer}/ may use only: ${may}")
                endif()
            endforeach()
        endforeach()
    endforeach()
    set(${out} "${problems}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT SOURCE_DIR)
        message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -P ${CMAKE_CURRENT_LIST_FILE}")
    endif()
    tnwk_check_includes(${SOURCE_DIR} problems)
    if(problems)
        foreach(p IN LISTS problems)
            message(NOTICE "${p}")
        endforeach()
        list(LENGTH problems n)
        message(FATAL_ERROR "${n} include(s) against the layers of cmake/IncludeCheck.cmake")
    endif()
endif()
