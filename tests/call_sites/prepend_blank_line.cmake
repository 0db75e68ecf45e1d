# cmake -DSOURCE=in.cc -DTARGET=out.cc -P prepend_blank_line.cmake: `out.cc` is
# `in.cc` with one blank line on top, so every line of it stands one lower.
file(READ "${SOURCE}" text)
file(WRITE "${TARGET}" "\n${text}")
