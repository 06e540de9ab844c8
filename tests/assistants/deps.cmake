# The planetmoons command is run as a user runs it.
add_dependencies(test_${label} planetmoons)
