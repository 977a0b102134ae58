/*
 * Returns the MD5 digest of the file named in the arguments, and throws when the digest is empty.
 */
#include "patchcore/md5.h"
#include "tour/jobs.h"

namespace host {

Json HashFile(const Job& job) {
  const std::string file = job.arguments.at("file");
  const std::string digest = CMd5::GetMd5ForFile(file.c_str(), /*strip_comments=*/false);
  Require(!digest.empty(), "cannot read " + file);
  return {{"md5", digest}};
}

}  // namespace host
