#pragma once
// The built-in parts of the core page scripts (our script world only).
#include <string>

namespace lunvex {

// "var _applogdebug =0;" and the console function.
std::string qxCoreJSConsole();
// The message library: objects, window messaging, messages to the application.
// `nonce` is the view's secret for synchronous questions.
std::string qxCoreJSMessageLibrary(const std::string& nonce);
// The SDK initialisation and its tasks.
std::string qxCoreJSSDKInit();
std::string qxCoreJSMainStartCall();
std::string qxCoreJSMainFinishCall();
std::string qxCoreJSFrameInit();
std::string qxCoreJSFrameFinish();

}  // namespace lunvex
