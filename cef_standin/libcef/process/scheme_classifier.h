// Which addresses the engine shows and which belong to the system, for the
// application's navigations and for those a page makes. Every address is
// read as a net::Url.
#ifndef CEF_STANDIN_LIBCEF_PROCESS_SCHEME_CLASSIFIER_H_
#define CEF_STANDIN_LIBCEF_PROCESS_SCHEME_CLASSIFIER_H_
#pragma once

#include "libcef/net/url.h"

namespace cef_standin {

class SchemeClassifier {
 public:
  enum class Kind {
    kNetwork,     // http, https
    kDocument,    // about, data: the address holds the document
    kEngine,      // the engine's own (blob, javascript, file, chrome, devtools), reached from a page
    kRegistered,  // a custom scheme the application registered in this process
    kExternal,    // any other: the system's (OnProtocolExecution)
  };

  static Kind Classify(const net::Url& url);
  // An address the application asks for: shown in the page (network, document, registered),
  // else handed to the system.
  static bool ShownForApplication(const net::Url& url);
  // An address a page asks for: the engine's, unless its scheme is one the engine cannot show.
  // What cannot be read as a URL stays with the engine, which knows what to make of it.
  static bool ShownForPage(const net::Url& url);
};

}  // namespace cef_standin

#endif  // CEF_STANDIN_LIBCEF_PROCESS_SCHEME_CLASSIFIER_H_
