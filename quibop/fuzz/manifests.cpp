// The input is a manifest, and at the same time the mapping of its points to adapters.

#include "base_ext/url/url_parser.h"
#include "qnextension/model/artifact_parser.h"
#include "qnextension/service/adapter_mapping.h"
#include "testing/fuzz.h"
#include "testing/temp_dir.h"

// Takes one input from manifest text through to single payload values. The results are dropped, so
// a run tells something only when it crashes or a sanitizer stops it.
void test_support::Fuzz(const std::string& input) {
  using namespace qnextension;
  // Static, so all inputs of a process share one folder and are written under the same file name.
  static const TempDir folder;
  folder.Write("manifest.json", input);
  const auto artifact = ArtifactParser::Parse(folder.path());
  if (!artifact) return;

  // Borrowed pointers: `artifact` keeps the points and must outlive both lists.
  std::list<ExtensionPointImpl*> points;
  std::list<Extension*> extensions;
  for (const auto& point : artifact->extension_points_) {
    points.push_back(point.get());
    std::list<Extension*> of_point;
    point->GetExtensions(of_point);
    // Moves the list nodes without copying, so extensions stay in the order of their points.
    extensions.splice(extensions.end(), of_point);
  }
  BuildAdapters(ParseJson(input), extensions, points);

  for (Extension* extension : extensions) {
    for (const auto& [name, value] : extension->GetPayloads()) {
      getMapFromJson(value);
      const std::unique_ptr<base_ext::UrlParser> url(base_ext::UrlParser::parseUrl(value));
      std::vector<base_ext::query_kv_t> pairs;
      base_ext::UrlParser::parseKeyValueList(&pairs, base_ext::UrlParser::urlDecode(url->query, true), false);
    }
  }
}
