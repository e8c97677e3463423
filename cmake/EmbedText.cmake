# Builds the English text table into the game (from assets/text/en.json), so a missing or damaged
# table file still leaves every text readable.
file(READ "${IN}" content)
if(content MATCHES "\\)lstext\"")
  message(FATAL_ERROR "${IN} holds the embedding's end marker")
endif()
file(WRITE "${OUT}"
     "// Made from assets/text/en.json at build time; edit that file.\n"
     "#include <string_view>\n"
     "namespace ui::detail {\n"
     "extern const std::string_view kBuiltInEnglish;\n"
     "const std::string_view kBuiltInEnglish = R\"lstext(${content})lstext\";\n"
     "}  // namespace ui::detail\n")
