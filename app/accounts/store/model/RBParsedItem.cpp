#include "app/accounts/store/model/RBParsedItem.h"

#include "app/accounts/store/model/RBArticle.h"

namespace lunvex {

RBParsedItem::RBParsedItem(Text syncServiceID, Text uniqueID, Text feedURL, Text url, Text title, Text language,
                           Text contentHTML, Text contentText, Text summary, Text imageURL, Text bannerImageURL,
                           std::optional<pf::Date> datePublished, std::optional<pf::Date> dateModified,
                           std::vector<RBParsedAuthorPtr> authors, std::set<std::string> tags)
    : syncServiceID(std::move(syncServiceID)),
      uniqueID(std::move(uniqueID)),
      feedURL(std::move(feedURL)),
      url(std::move(url)),
      title(std::move(title)),
      language(std::move(language)),
      contentHTML(std::move(contentHTML)),
      contentText(std::move(contentText)),
      summary(std::move(summary)),
      imageURL(std::move(imageURL)),
      bannerImageURL(std::move(bannerImageURL)),
      datePublished(datePublished),
      dateModified(dateModified),
      authors(std::move(authors)),
      tags(std::move(tags)) {}

std::string RBParsedItem::articleID() const {
    if (syncServiceID && !syncServiceID->empty()) return *syncServiceID;
    return RBArticle::calculatedArticleID(feedURL, uniqueID);
}

bool RBParsedItem::isEqual(const RBParsedItem& other) const {
    if (this == &other) return true;
    if (syncServiceID && !syncServiceID->empty()) return other.syncServiceID == syncServiceID;
    return uniqueID && feedURL && other.uniqueID == uniqueID && other.feedURL == feedURL;
}

}  // namespace lunvex
