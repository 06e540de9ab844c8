# The satcalc and orbitcalc commands are run as a user runs them.
add_dependencies(test_${label} satcalc orbitcalc)
