# Turns one Markdown page into a page of HTML with cmark-gfm, GitHub's own Markdown (tables
# included), so the installed guide reads as the repository shows it.
# Usage: cmake -DCMARK_GFM=PROGRAM -DINPUT=PAGE.md -DOUTPUT=PAGE.html -DLANGUAGE=en|ja -P markdown_page.cmake
execute_process(COMMAND ${CMARK_GFM} --extension table ${INPUT} OUTPUT_VARIABLE body RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmark-gfm could not read ${INPUT}")
endif()

# A link to another page points at the page made from it.
string(REGEX REPLACE "(href=\"[^\":]*)\\.md([#\"])" "\\1.html\\2" body "${body}")

# Headings get the anchors GitHub gives them (lower case, punctuation dropped, blanks as hyphens), so
# a link to a section lands there.
string(REGEX MATCHALL "<h[1-6]>[^\n]*</h[1-6]>" headings "${body}")
foreach(heading IN LISTS headings)
  string(REGEX REPLACE "<[^>]*>|&[a-z]+;" "" text "${heading}")
  string(TOLOWER "${text}" anchor)
  string(REGEX REPLACE "[]!\"#$%&'()*+,./:;<=>?@[\\^`{|}~]" "" anchor "${anchor}")
  # GitHub drops the full-width marks too; CMake's expressions see bytes, so each goes by name.
  foreach(mark （ ） 「 」 『 』 【 】 、 。 ・ ： ； ？ ！ 〜 ～ ， ．)
    string(REPLACE "${mark}" "" anchor "${anchor}")
  endforeach()
  string(REPLACE " " "-" anchor "${anchor}")
  string(SUBSTRING "${heading}" 0 3 opening)
  string(REPLACE "${opening}>" "${opening} id=\"${anchor}\">" anchored "${heading}")
  string(REPLACE "${heading}" "${anchored}" body "${body}")
  if(NOT title)
    set(title "${text}")
  endif()
endforeach()

file(WRITE ${OUTPUT} "<!DOCTYPE html>
<html lang=\"${LANGUAGE}\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>${title}</title>
<style>
body { max-width: 50em; margin: 1em auto; padding: 0 1em; font-family: sans-serif; line-height: 1.6; }
img { max-width: 100%; }
table { border-collapse: collapse; }
th, td { border: 1px solid #bbb; padding: 0.2em 0.5em; vertical-align: top; }
pre { overflow-x: auto; background: #f4f4f4; padding: 0.5em; }
</style>
</head>
<body>
${body}</body>
</html>
")
