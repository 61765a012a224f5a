# Asset trees assembled from npm packages and our own files.
#
# md_assemble_folder(<name> <manifest> <out_var>)
#   Runs tools/assemble_assets/assemble.mjs on <manifest> (see the script's header for the
#   manifest's form) into ${CMAKE_BINARY_DIR}/assembled/<name> and sets <out_var> in the
#   caller's scope to that folder, which md_embed_folder() can then embed. The path is also
#   kept in the global property MD_ASSEMBLED_<name>, for tests declared in other folders.
#
#   The assembly runs while CMake configures, because md_embed_folder() lists the folder
#   then. Every file it read (manifest, own files, package files) is a configure dependency:
#   changing one, or `npm ci` installing other versions, re-runs the configure step, and the
#   assembly rewrites only the files whose bytes changed. Node and the packages pinned by
#   the root package-lock.json (scripts/setup.sh installs both) must be there.
#
#   Example, in a plugin's CMakeLists.txt:
#     md_assemble_folder(vanilla_js_auth_assets
#                        ${CMAKE_CURRENT_SOURCE_DIR}/vanilla_js_auth/assets/theme-assets.json
#                        theme_tree)
#     md_embed_folder(md_plugins_builtin vanilla_js_auth_assets ${theme_tree})

find_program(MD_NODE node)
set(MD_ASSEMBLED_DIR ${CMAKE_BINARY_DIR}/assembled)

function(md_assemble_folder name manifest out_var)
  if(NOT name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "md_assemble_folder: '${name}' is not a plain name")
  endif()
  if(NOT MD_NODE)
    message(FATAL_ERROR "md_assemble_folder: node is needed to assemble '${name}' (run scripts/setup.sh)")
  endif()
  set(out ${MD_ASSEMBLED_DIR}/${name})
  set(inputs_file ${MD_ASSEMBLED_DIR}/${name}.inputs.txt)
  execute_process(
    COMMAND ${MD_NODE} ${PROJECT_SOURCE_DIR}/tools/assemble_assets/assemble.mjs
            --manifest ${manifest} --out ${out}
            --node-modules ${PROJECT_SOURCE_DIR}/node_modules
            --inputs-file ${inputs_file}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "md_assemble_folder: assembling '${name}' failed:\n${error}${output}")
  endif()
  file(STRINGS ${inputs_file} inputs)
  # The lock file too: after `npm ci` the package files may be the same paths with new bytes.
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${inputs} ${PROJECT_SOURCE_DIR}/package-lock.json)
  set_property(GLOBAL PROPERTY MD_ASSEMBLED_${name} ${out})
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()
