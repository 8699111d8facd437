# The programs of the tool set, as their targets are named. Installed by cmake/install.cmake,
# checked by the install test.
set(ZM_PROGRAMS FACECONV TRICONV WFIX show zmrender zmimport zmexport zmsamples zminfo)
# Installed under their lower-case names too.
set(ZM_LOWER_CASE_NAMES FACECONV TRICONV WFIX)
