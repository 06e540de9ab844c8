# The program's tests run each tool for its usage, as a user runs it.
add_dependencies(test_${label} catlookup chartshot eclipsecalc messierpics monkey mountsim orbitcalc planetmaps
                 planetmoons ppcbuild ppccheck satcalc)
