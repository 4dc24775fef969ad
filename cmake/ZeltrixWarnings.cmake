# zeltrix_warnings: the warning flags of our own code, in one place. zeltrix_core passes it on to every target
# that links the core (libraries, programs, tests, benches, fuzzers, tools); the few that do not link the core
# name it themselves. Qt's headers come in as system includes, so their warnings stay out.
add_library(zeltrix_warnings INTERFACE)
target_compile_options(zeltrix_warnings INTERFACE -Wall -Wextra)
