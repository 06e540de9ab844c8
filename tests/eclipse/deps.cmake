# The diagnostic command's refusals of malformed input.
add_test(NAME eclipsecalc_input
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/eclipse/eclipsecalc_test.sh $<TARGET_FILE:eclipsecalc>)
set_tests_properties(eclipsecalc_input PROPERTIES LABELS eclipse)
