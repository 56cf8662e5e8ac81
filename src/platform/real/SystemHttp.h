// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/HttpSeam.h"

// Sends each request through Qt's network stack and waits for its answer.
class TSystemHttp : public IHttpSeam {
public:
  THttpResponse send(const THttpRequest& request) override;
};
