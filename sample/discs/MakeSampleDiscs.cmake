# Splits the assembled sample game into the two installation discs DISC1 and DISC2, as a game
# would ship: the setup program with its companions, the engine and most files on the first
# disc, the sounds and the movie on the second. Each disc carries its Installer.ini; the first
# also carries the file-information ini with every file's size and MD5 digest.
#
# Run with cmake -P and
#   GAME       the assembled sample game folder
#   KUV        the engine program          FONTS_CONF  its fontconfig file
#   INSTALLER  the setup program           COVER       the picture shown as the disc's cover
#   ICONV      the iconv program (the ini files are CP932, as every text the programs read)
#   OUT        the folder that receives DISC1 and DISC2 (made afresh)
cmake_minimum_required(VERSION 3.25)

foreach(var GAME KUV FONTS_CONF INSTALLER COVER ICONV OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeSampleDiscs: ${var} is not set")
  endif()
endforeach()

# Title, brand and code name come from the game's own Kuv.inf, so the engine and the setup
# program can never name the game differently.
execute_process(COMMAND ${ICONV} -f CP932 -t UTF-8 ${GAME}/Kuv.inf
  OUTPUT_VARIABLE kuv_inf RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "MakeSampleDiscs: cannot read ${GAME}/Kuv.inf")
endif()
function(inf_value key out)
  if(NOT kuv_inf MATCHES "\n${key}=([^\r\n]*)")
    message(FATAL_ERROR "MakeSampleDiscs: Kuv.inf has no ${key}")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
inf_value("Title" title)
inf_value("brand" brand)
inf_value("code name" code_name)
inf_value("help" help)

set(program_name Kuv)
set(info_path "finfo\\${code_name}.ini")

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/DISC1 ${OUT}/DISC2)

# Which disc and which install type a game file belongs to, by its first folder.
# Types: 0 what the game needs to start (the minimal installation), 1 pictures, 2 sounds and
# the movie.
function(place_of relative disc_out type_out)
  if(relative MATCHES "^(BGM|SE|VOICE[0-9]*)/" OR relative MATCHES "\\.mpg$")
    set(${disc_out} 2 PARENT_SCOPE)
    set(${type_out} 2 PARENT_SCOPE)
  elseif(relative MATCHES "^GRP[0-9]*/")
    set(${disc_out} 1 PARENT_SCOPE)
    set(${type_out} 1 PARENT_SCOPE)
  else()
    set(${disc_out} 1 PARENT_SCOPE)
    set(${type_out} 0 PARENT_SCOPE)
  endif()
endfunction()

# Every file of the installation: relative path (with '/') -> source file.
set(entries)
file(GLOB_RECURSE game_files RELATIVE ${GAME} LIST_DIRECTORIES false ${GAME}/*)
list(SORT game_files)
foreach(relative IN LISTS game_files)
  list(APPEND entries "${relative}|${GAME}/${relative}")
endforeach()
list(APPEND entries
  "${program_name}|${KUV}"
  "fonts.conf|${FONTS_CONF}"
  "Installer|${INSTALLER}"
  "Cover.png|${COVER}")

# The setup program's own ini, one per disc; the copy on the first disc is installed with the
# game (the installed setup program reads it when it uninstalls).
function(write_cp932 path text)
  file(WRITE ${path}.utf8 "${text}")
  execute_process(COMMAND ${ICONV} -f UTF-8 -t CP932 ${path}.utf8
    OUTPUT_FILE ${path} RESULT_VARIABLE rc)
  file(REMOVE ${path}.utf8)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "MakeSampleDiscs: ${path} has text without a CP932 form")
  endif()
endfunction()

foreach(disc 1 2)
  set(text "[SYSTEM]\r\nTITLE=${title}\r\nNAME=${code_name}\r\nCOMPANY=Kuv Project\r\n")
  string(APPEND text "BRAND=${brand}\r\nHELP=${help}\r\nEXEC=${program_name}\r\n")
  string(APPEND text "FILE_INFO=${info_path}\r\nDISC=${disc}\r\n\r\n")
  string(APPEND text "[LINK_EXE]\r\n${program_name}=${title}\r\n\r\n")
  string(APPEND text "[LINK_HELP]\r\n${help}=${title} マニュアル\r\n\r\n")
  write_cp932(${OUT}/DISC${disc}/Installer.ini "${text}")
endforeach()
list(APPEND entries "Installer.ini|${OUT}/DISC1/Installer.ini")

# Copy the files to their discs and list them, disc by disc and by path on each disc, so a player
# with one drive changes discs once.
set(relatives)
foreach(entry IN LISTS entries)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 relative)
  list(GET parts 1 source)
  list(APPEND relatives "${relative}")
  set("source_of_${relative}" "${source}")
endforeach()
list(SORT relatives)
set(info "[system]\r\ntitle=${title}\r\nbrand=${brand}\r\ncode_name=${code_name}\r\n\r\n")
set(index 0)
foreach(wanted_disc 1 2)
  foreach(relative IN LISTS relatives)
    set(source "${source_of_${relative}}")
    place_of("${relative}" disc type)
    if(NOT disc EQUAL wanted_disc)
      continue()
    endif()
    set(target ${OUT}/DISC${disc}/${relative})
    if(NOT source STREQUAL target)
      get_filename_component(folder ${target} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      # file(COPY) keeps the execute bits of the programs and libraries.
      file(COPY ${source} DESTINATION ${folder})
      get_filename_component(copied_name ${source} NAME)
      get_filename_component(wanted_name ${target} NAME)
      if(NOT copied_name STREQUAL wanted_name)
        file(RENAME ${folder}/${copied_name} ${target})
      endif()
    endif()
    file(SIZE ${target} size)
    file(MD5 ${target} digest)
    string(REPLACE "/" "\\" path "${relative}")
    string(APPEND info "[file_${index}]\r\npath=${path}\r\nsize=${size}\r\nid=${digest}\r\n")
    string(APPEND info "type=${type}\r\ndiscno=${disc}\r\nver=0\r\n\r\n")
    math(EXPR index "${index} + 1")
  endforeach()
endforeach()

string(APPEND info "[type_0]\r\nname=基本ファイル\r\ncomment=ゲームの起動に必要なファイルです。\r\ninsttype=0\r\n\r\n")
string(APPEND info "[type_1]\r\nname=グラフィック\r\ncomment=背景・立ち絵・画面の画像です。\r\ninsttype=1\r\n\r\n")
string(APPEND info "[type_2]\r\nname=サウンド・ムービー\r\ncomment=音楽・効果音・音声とオープニングムービーです。\r\ninsttype=1\r\n\r\n")
# Every disc carries the file list: the copy takes it from whichever disc is in the drive last.
string(REPLACE "\\" "/" info_file "${info_path}")
foreach(disc 1 2)
  file(MAKE_DIRECTORY ${OUT}/DISC${disc}/finfo)
  write_cp932(${OUT}/DISC${disc}/${info_file} "${info}")
endforeach()
