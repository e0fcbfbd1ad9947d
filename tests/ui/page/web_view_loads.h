#pragma once

#include "platform/ui/page/web_view.h"

// Counts the loads a web view finishes and fails.
class WebViewLoads : public ui::WebViewDelegate {
public:
    void webViewDidFinishLoad(ui::WebView* /*webView*/) override { ++finished; }
    void webViewDidFailLoadWithError(ui::WebView* /*webView*/, const foundation::Error& /*error*/) override {
        ++failed;
    }
    int finished = 0;
    int failed = 0;
};
