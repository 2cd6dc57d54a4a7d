#pragma once
// The option catalogue of the settings object, as lists that the classes
// expand into fields, accessors, setters, archive code and key-value reads.
//
// X(type, name, setter, default, coder key, read rule, setter kind)
//   read rule: Always   — a missing key gives false / 0
//              Present  — a missing key keeps the default
//              Memory   — never archived
//              ByHand   — read by code of its own (clamped or special)
//   setter:    Saving   — compare, store, save; observers hear every call
//              Manual   — as Saving, but observers hear only real changes
//              Plain    — store only; reaches the disk with the next save
//              ByHand   — a setter of its own
// Defaults are expressions evaluated when an object is initialised.

// Options of QXBaseSettings (themes and speech are listed here too; the
// theme ids themselves are kept by hand).
#define LUNVEX_BASE_OPTIONS(X)                                                                   \
    X(bool, kBackgroundFetchNoti, setKBackgroundFetchNoti, true, "kBackgroundFetchNoti", Present, ByHand)                 \
    X(bool, kBackgroundFetchNotiBadge, setKBackgroundFetchNotiBadge, true, "kBackgroundFetchNotiBadge", Present, ByHand)       \
    X(bool, batchSubscribeAfterUpdate, setBatchSubscribeAfterUpdate, true, "batchSubscribeAfterUpdate", Present, Saving)       \
    X(bool, batchSubscribeRemind, setBatchSubscribeRemind, true, "batchSubscribeRemind", Present, Saving)                 \
    X(bool, enableTodayExtension, setEnableTodayExtension, true, "enableTodayExtension", Present, Saving)                 \
    X(bool, showAnimationImageInList, setShowAnimationImageInList, defaultShowAnimationImageInList(), "showAnimationImageInList", Always, Saving) \
    X(bool, showSubTitleInSourceList, setShowSubTitleInSourceList, true, "showSubTitleInSourceList", Present, Saving)         \
    X(bool, searchEnableFuzzyInSourceList, setSearchEnableFuzzyInSourceList, true, "searchEnableFuzzyInSourceList", Present, Saving) \
    X(bool, models_sift_access, setModels_sift_access, false, "models_sift_access", Always, Saving)                     \
    X(bool, models_sift_liked, setModels_sift_liked, false, "models_sift_liked", Present, Saving)                      \
    X(bool, search_models_sift_access, setSearch_models_sift_access, false, "_search_models_sift_access", Present, Saving)     \
    X(bool, search_models_sift_subscribe, setSearch_models_sift_subscribe, true, "search_models_sift_subscribe", Present, Saving) \
    X(bool, nextUnArticlePrompt, setNextUnArticlePrompt, true, "nextUnArticlePrompt", Present, Saving)                   \
    X(std::uint64_t, readModal, setReadModal, 0, "readModal", Always, Manual)                                  \
    X(std::uint64_t, horizontalAnimation, setHorizontalAnimation, 0, "horizontalAnimation", Always, Manual)              \
    X(bool, toBig, setToBig, false, "toBig", Always, Saving)                                               \
    X(std::uint64_t, autoRead, setAutoRead, 0, "autoRead", Always, Saving)                                    \
    X(std::int64_t, relaxOption, setRelaxOption, 0, "relaxOption", Always, Saving)                               \
    X(std::int64_t, lineColorSet, setLineColorSet, 0, "lineColorSet", Present, ByHand)                            \
    X(bool, needShowGuid, setNeedShowGuid, true, "needShowGuid", Present, Saving)                                 \
    X(bool, hasWeather, setHasWeather, true, "hasWeather", Present, Plain)                                      \
    X(bool, useGPSToLocalCity, setUseGPSToLocalCity, true, "useGPSToLocalCity", Present, Plain)                        \
    X(std::int64_t, diskPrompt, setDiskPrompt, 0, "diskPrompt", Always, Plain)                                  \
    X(bool, showLog, setShowLog, false, "", Memory, Plain)                                                   \
    X(bool, enableWebSubscribePlugin, setEnableWebSubscribePlugin, true, "enableWebSubscribePlugin", Present, Manual)         \
    X(bool, notraceModal, setNotraceModal, false, "notraceModal", Always, Saving)                                 \
    X(bool, webFullScreen, setWebFullScreen, false, "webFullScreen", Always, Saving)                               \
    X(bool, webLoadImage, setWebLoadImage, false, "webLoadImage", Always, Manual)                                 \
    X(std::int64_t, webSliderLeft, setWebSliderLeft, 1, "webSliderLeft", Present, ByHand)                          \
    X(std::int64_t, historyEntry, setHistoryEntry, 1, "historyEntry", Present, Plain)                             \
    X(std::int64_t, cacheModel, setCacheModel, 0, "cacheModal", Always, Plain)                                  \
    X(bool, browserShowGroup, setBrowserShowGroup, true, "browserShowGroup", Always, Saving)                          \
    X(bool, synBookmarkToSSReadingList, setSynBookmarkToSSReadingList, false, "synBookmarkToSSReadingList", Present, Saving)    \
    X(bool, autoSystemTheme, setAutoSystemTheme, true, "autoSystemTheme", Present, ByHand)                           \
    X(std::int64_t, fontOption, setFontOption, 2, "fontOption", Present, ByHand)                                \
    X(std::int64_t, bdttsSpeed, setBdttsSpeed, 5, "bdttsSpeed", Present, Manual)                                \
    X(std::int64_t, bdttsVolume, setBdttsVolume, 5, "bdttsVolume", Present, Manual)                              \
    X(bool, bdttsPerson, setBdttsPerson, false, "bdttsPerson", Always, Manual)

// Options of Settings.
//
// autoFillWebInput: filling saved entries into pages stays on by default, but
// the browser fills only into the top-level frame of the exact origin
// (scheme, host and port) the entry was saved for — never into sub-frames or
// look-alike hosts.
#define LUNVEX_SETTINGS_OPTIONS(X)                                                               \
    X(std::int64_t, autoFetchFeeds, setAutoFetchFeeds, 2, "autoFetchFeeds", Present, Manual)                        \
    X(bool, autoBgUpdateFeeds, setAutoBgUpdateFeeds, true, "autoBgUpdateFeeds", Present, Saving)                       \
    X(bool, bgOnlyUpdateSessionSource, setBgOnlyUpdateSessionSource, false, "bgOnlyUpdateSessionSource", Present, Saving)      \
    X(std::int64_t, defaultRssUseTTL, setDefaultRssUseTTL, 24, "defaultRssUseTTL", Present, Saving)                   \
    X(std::int64_t, updateRequestsPerRun, setUpdateRequestsPerRun, 8, "updateRequestsPerRun", Present, Saving)       \
    X(std::int64_t, updateRequestsPerHost, setUpdateRequestsPerHost, 4, "updateRequestsPerHost", Present, Saving)    \
    X(std::int64_t, bgAutoCleanArticleOption, setBgAutoCleanArticleOption, 0, "bgAutoCleanArticleOption", Present, Saving)    \
    X(bool, bSubscribeAppRss, setBSubscribeAppRss, false, "bSubscribeAppRss", Always, Saving)                         \
    X(bool, autoAddToHome, setAutoAddToHome, true, "autoAddToHome", Present, Saving)                               \
    X(bool, extensionSubscribeAutoGroup, setExtensionSubscribeAutoGroup, true, "extensionSubscribeAutoGroup", Present, Saving)   \
    X(bool, enableSpotlight, setEnableSpotlight, true, "enableSpotlight", Present, Saving)                           \
    X(bool, listReverseOrder, setListReverseOrder, true, "listReverseOrder", Present, Saving)                         \
    X(bool, listNoImage, setListNoImage, false, "listNoImage", Present, Saving)                                  \
    X(bool, listNoDesc, setListNoDesc, false, "listNoDesc", Present, Saving)                                    \
    X(bool, listNoSubDesc, setListNoSubDesc, false, "listNoSubDesc", Present, Saving)                              \
    X(bool, autoSizeToFitTableList, setAutoSizeToFitTableList, false, "autoSizeToFitTableList", Present, Saving)            \
    X(bool, listLastSessionLocation, setListLastSessionLocation, false, "listLastSessionLocation", Present, Saving)          \
    X(bool, enableBurnAfterReading, setEnableBurnAfterReading, false, "enableBurnAfterReading", Present, Saving)            \
    X(bool, bOfflineContent, setBOfflineContent, false, "bOfflineContent", Present, Saving)                          \
    X(std::int64_t, rssWebContentFontSize, setRssWebContentFontSize, 17, "rssWebContentFontSize", ByHand, Saving)          \
    X(std::int64_t, webContentFontSize, setWebContentFontSize, 2, "webContentFontSize", ByHand, Saving)                 \
    X(bool, articleImageAutoExpand, setArticleImageAutoExpand, true, "articleImageAutoExpand", Always, Saving)              \
    X(bool, autoLoadChapter, setAutoLoadChapter, false, "", Memory, Plain)                                           \
    X(std::int64_t, webSearchEngineIndex, setWebSearchEngineIndex, 0, "webSearchEngineIndex", Always, ByHand)             \
    X(bool, webAdBlockEnable, setWebAdBlockEnable, true, "webAdBlockEnable", Always, ByHand)                          \
    X(bool, webContentBlockEnable, setWebContentBlockEnable, true, "webContentBlockEnable", Always, ByHand)                \
    X(std::int64_t, adblockCount, setAdblockCount, 0, "adblockCount", Always, Plain)                              \
    X(std::int64_t, contentblockCount, setContentblockCount, 0, "contentblockCount", Always, Plain)                    \
    X(std::int64_t, urlblockCount, setUrlblockCount, 0, "urlblockCount", Always, Plain)                            \
    X(bool, enablePluginReadModel, setEnablePluginReadModel, true, "enablePluginReadModel", Always, Saving)                \
    X(bool, enableDravonPluginModel, setEnableDravonPluginModel, true, "enableDravonPluginModel", Present, Saving)           \
    X(bool, enableWebJSRichTextPlugin, setEnableWebJSRichTextPlugin, true, "enableWebJSRichTextPlugin", Present, Saving)       \
    X(bool, enableWebRSSPlugin, setEnableWebRSSPlugin, true, "enableWebRSSPlugin", Present, Saving)                     \
    X(bool, enableWebOPMLPlugin, setEnableWebOPMLPlugin, true, "enableWebOPMLPlugin", Present, Saving)                   \
    X(bool, autoFillWebInput, setAutoFillWebInput, true, "autoFillWebInput", Always, Saving)                          \
    X(bool, disableSiteHandleScheme, setDisableSiteHandleScheme, true, "disableSiteHandleScheme", Always, Saving)            \
    X(bool, enableSiteSchemePrompt, setEnableSiteSchemePrompt, true, "enableSiteSchemePrompt", Always, Saving)              \
    X(bool, webBgStopPlay, setWebBgStopPlay, false, "webBgStopPlay", Present, Saving)                              \
    X(bool, enableLocalSiteRecommended, setEnableLocalSiteRecommended, IsZh_CN(), "enableLocalSiteRecommended", Present, Saving)

// Declarations inside a class: the field, the getter and (for the generated
// kinds) the setter.
#define LUNVEX_OPTION_FIELD(T, name, setter, def, key, rule, kind) T name##_{};
#define LUNVEX_OPTION_GETTER(T, name, setter, def, key, rule, kind) \
    T name() const {                                        \
        std::lock_guard<std::recursive_mutex> g_(lock_);    \
        return name##_;                                     \
    }
#define LUNVEX_OPTION_SETTER_Saving(T, name, setter) void setter(T v) { changeOption(#name, name##_, v, SetterKind::Saving); }
#define LUNVEX_OPTION_SETTER_Manual(T, name, setter) void setter(T v) { changeOption(#name, name##_, v, SetterKind::Manual); }
#define LUNVEX_OPTION_SETTER_Plain(T, name, setter) void setter(T v) { changeOption(#name, name##_, v, SetterKind::Plain); }
#define LUNVEX_OPTION_SETTER_ByHand(T, name, setter)
#define LUNVEX_OPTION_SETTER(T, name, setter, def, key, rule, kind) LUNVEX_OPTION_SETTER_##kind(T, name, setter)
