# The layers of the source tree and the checks that keep includes and links pointing down.
#
# KESTRIN_LAYERS is the one written order: each entry names a layer (a folder of src/, which
# takes in its sub-folders unless they are layers of their own) and the layers right below
# it. A layer may use every layer below it, directly or through others, and nothing above or
# beside it. Qt-free code reaches the windows only through ports.
set(KESTRIN_LAYERS
  "base:"
  "platform: base"
  "ports: platform"
  "model: ports"
  "image: model"
  "analysis: image"
  "commands: analysis"
  "app: commands"
  "script/core: base"
  "script/regexp: script/core"
  "script/builtins: script/regexp"
  "script/objects: script/builtins platform"
  "script/gui: script/objects"
  "scripting: app script/gui"
  "program: scripting")

# _kestrin_layer_table(): sets below_<layer> (the layers right below) and KESTRIN_LAYER_NAMES
# in the caller's scope.
macro(_kestrin_layer_table)
  set(KESTRIN_LAYER_NAMES "")
  foreach(_entry IN LISTS KESTRIN_LAYERS)
    string(REGEX MATCH "^([^:]+):(.*)$" _match "${_entry}")
    set(_layer "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" _below)
    string(REPLACE " " ";" _below "${_below}")
    list(APPEND KESTRIN_LAYER_NAMES ${_layer})
    set(below_${_layer} ${_below})
  endforeach()
endmacro()

# _kestrin_reach(<node> <edges> <cycle message> <out>): every node <node> reaches, directly or
# not, where the variable <edges><node> lists the nodes right below <node>. A node that
# reaches itself is an error: "<cycle message> <node>".
function(_kestrin_reach node edges cycle out)
  set(result "")
  set(pending ${${edges}${node}})
  while(pending)
    list(POP_FRONT pending next)
    if(next STREQUAL node)
      message(FATAL_ERROR "${cycle} ${node}")
    endif()
    if(NOT next IN_LIST result)
      list(APPEND result ${next})
      list(APPEND pending ${${edges}${next}})
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# _kestrin_layer_of(<folder> <out>): the layer a folder of src/ belongs to: the longest layer
# name that is the folder or one of its parents; empty when none is.
function(_kestrin_layer_of folder out)
  set(best "")
  foreach(layer IN LISTS KESTRIN_LAYER_NAMES)
    string(LENGTH "${layer}" length)
    string(LENGTH "${best}" best_length)
    if((folder STREQUAL layer OR folder MATCHES "^${layer}/") AND length GREATER best_length)
      set(best ${layer})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# _kestrin_library_of(<folder> <out>): the library whose sources lie in the folder or, for a
# folder of headers only, in its nearest parent that has one. Reads owner_of_<folder>.
function(_kestrin_library_of folder out)
  set(at "${folder}")
  while(at AND NOT DEFINED owner_of_${at})
    get_filename_component(at "${at}" DIRECTORY)
  endwhile()
  if(at)
    set(${out} ${owner_of_${at}} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# kestrin_check_layers(<src root> <libraries>): the checks, over folders_of_<lib> (the folders
# of src/ holding a library's sources) and links_of_<lib> (the project's libraries it links
# directly), both set by the caller.
# - Every folder under <src root> lies in a layer, and every library links only libraries of
#   its own layer or of layers below it, without a cycle.
# - Every quoted include of every source and header, in every folder (header-only folders
#   included), names a header of its own layer or of a layer below, and of its own library or
#   one it links, directly or not; a header-only folder belongs to its parent's library.
function(kestrin_check_layers src_root libraries)
  _kestrin_layer_table()
  foreach(layer IN LISTS KESTRIN_LAYER_NAMES)
    foreach(below IN LISTS below_${layer})
      if(NOT below IN_LIST KESTRIN_LAYER_NAMES)
        message(FATAL_ERROR "The layer table puts ${layer} above ${below}, which is no layer")
      endif()
    endforeach()
    _kestrin_reach(${layer} below_ "The layer table has a cycle through" under_${layer})
  endforeach()
  foreach(lib IN LISTS libraries)
    foreach(folder IN LISTS folders_of_${lib})
      set(owner_of_${folder} ${lib})
    endforeach()
  endforeach()
  foreach(lib IN LISTS libraries)
    list(GET folders_of_${lib} 0 home)
    _kestrin_layer_of("${home}" layer_of_${lib})
    _kestrin_reach(${lib} links_of_ "The libraries link in a cycle through" reach_of_${lib})
  endforeach()
  foreach(lib IN LISTS libraries)
    set(layer ${layer_of_${lib}})
    foreach(linked IN LISTS links_of_${lib})
      set(linked_layer ${layer_of_${linked}})
      if(NOT linked_layer STREQUAL layer AND NOT linked_layer IN_LIST under_${layer})
        message(FATAL_ERROR "${lib} links ${linked}: the layer ${layer} may use only the layers below it "
                            "(${under_${layer}}), and ${linked_layer} is not one of them")
      endif()
    endforeach()
  endforeach()

  file(GLOB_RECURSE files RELATIVE ${src_root} ${src_root}/*.cpp ${src_root}/*.h)
  set(folders "")
  foreach(rel IN LISTS files)
    get_filename_component(folder "${rel}" DIRECTORY)
    list(APPEND folders "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    _kestrin_layer_of("${folder}" layer_in_${folder})
    if(NOT layer_in_${folder})
      message(FATAL_ERROR "src/${folder} is in no layer")
    endif()
    _kestrin_library_of("${folder}" library_in_${folder})
  endforeach()
  foreach(rel IN LISTS files)
    get_filename_component(folder "${rel}" DIRECTORY)
    set(layer ${layer_in_${folder}})
    set(lib ${library_in_${folder}})
    file(STRINGS ${src_root}/${rel} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      get_filename_component(header_folder "${header}" DIRECTORY)
      # A header beside the file, or not of src/ (a test's support header): nothing to check.
      if(NOT header_folder OR header_folder STREQUAL folder OR NOT DEFINED layer_in_${header_folder})
        continue()
      endif()
      set(header_layer ${layer_in_${header_folder}})
      if(NOT header_layer STREQUAL layer AND NOT header_layer IN_LIST under_${layer})
        message(FATAL_ERROR "src/${rel} includes ${header}: the layer ${layer} may include only the layers "
                            "below it (${under_${layer}}), and ${header_layer} is not one of them")
      endif()
      set(owner ${library_in_${header_folder}})
      if(lib AND owner AND NOT owner STREQUAL lib AND NOT owner IN_LIST reach_of_${lib})
        message(FATAL_ERROR "src/${rel} includes ${header}: ${lib} may include only its own folders and "
                            "those of the libraries it links, and ${owner} is not one of them")
      endif()
    endforeach()
  endforeach()
endfunction()
