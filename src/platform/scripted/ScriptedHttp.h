// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HTTP for tests: answers from a queue, requests recorded; nothing leaves the process.
#include "platform/HttpSeam.h"

#include <deque>

class TScriptedHttp : public IHttpSeam {
public:
  THttpResponse send(const THttpRequest& request) override {
    requests.append(request);
    if (responses.empty()) return {0, {}, QStringLiteral("no network in this mode")};
    THttpResponse response = responses.front();
    responses.pop_front();
    return response;
  }

  std::deque<THttpResponse> responses;
  QList<THttpRequest> requests;
};
