// The service's endpoints and pages on an httplib server.
#pragma once

#include <httplib.h>

#include <memory>

#include "accounts.h"
#include "faults.h"
#include "image_store.h"
#include "request_log.h"
#include "settings.h"
#include "slideshows.h"
#include "store_journal.h"
#include "transload.h"

namespace tavlora {

// Everything the handlers share; each part locks itself.
struct ServiceState {
  explicit ServiceState(const Settings& s)
      : settings(s),
        store(s.store_dir, Thumbnailer(s.convert_program, s.thumb_size, s.thumbs_of_small)),
        log(s.log_file),
        transloader(settings, store) {}

  const Settings settings;
  ImageStore store;
  // The index of a lasting store; RestoreStore opens it.
  StoreJournal journal;
  Accounts accounts;
  Slideshows slideshows;
  FaultTable faults;
  RequestLog log;
  Transloader transloader;
  int port = 0;  // the port the server listens on
  std::string store_note;  // what the start took back from the store
};

class Router;

// Installs the handlers, the request normalisation, the error bodies and
// the request log on the server. The handlers refer to the returned
// router: keep it as long as the server runs.
std::shared_ptr<Router> InstallRoutes(httplib::Server& server, ServiceState& state);

}  // namespace tavlora
