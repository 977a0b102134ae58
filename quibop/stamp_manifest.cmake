# cmake -DSOURCE=<manifest> -DLIBRARY=<library> -DOUTPUT=<manifest> -P stamp_manifest.cmake
#
# Writes the manifest with "libFileMD5", the library's MD5 in lower case, behind its "mainEntry".
file(READ "${SOURCE}" manifest)
string(JSON declared ERROR_VARIABLE missing GET "${manifest}" libFileMD5)
if(NOT missing)
  message(FATAL_ERROR "${SOURCE} gives a libFileMD5 of its own; it is the build's to give")
endif()
file(MD5 "${LIBRARY}" digest)
string(TOLOWER ${digest} digest)
string(REGEX REPLACE "\n([ ]*)(\"mainEntry\"[^\n]*\n)" "\n\\1\\2\\1\"libFileMD5\": \"${digest}\",\n" stamped
                     "${manifest}")
string(JSON written ERROR_VARIABLE broken GET "${stamped}" libFileMD5)
if(broken OR NOT written STREQUAL digest)
  message(FATAL_ERROR "${SOURCE}: no \"mainEntry\" line before other members to stamp behind")
endif()
file(WRITE "${OUTPUT}" "${stamped}")
