// ctest-labels: unit
#include "app/ui/settings/cells/QXSettingImageCells.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../images/ImageFixtures.h"
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "app/ui/images/QXImageObject.h"
#include "app/ui/settings/cells/QXSettingDescCell.h"
#include "ui/test/UITest.h"

namespace lunvex::test {

using settings::BSSettingData;
using ui::QXSettingAvatarCell;
using ui::QXSettingRQImageCell;

namespace {

std::shared_ptr<BSSettingData> avatarRow(const std::string& desc, const std::string& desc1, pf::Dictionary info = {}) {
    return BSSettingData::SettingName("Source", pf::Value(), pf::Array{pf::Value(desc), pf::Value(desc1)}, "avatar",
                                      std::nullopt, std::nullopt, std::nullopt, info);
}

pf::graphics::Image solid(int w, int h) { return pf::graphics::Image(w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 4, 128)); }

}  // namespace

TEST(QXSettingImageCells, Heights) {
    EXPECT_EQ(QXSettingAvatarCell::RunHeightForData(*avatarRow("0123456789", ""), 375), 120) << "ten characters";
    std::string longText(300, 'w');
    longText.insert(40, " ");
    double measured = ui::QXThemeTextSize(longText, 375 - 136, true).height;
    ASSERT_GT(measured, 38);
    EXPECT_EQ(QXSettingAvatarCell::RunHeightForData(*avatarRow(longText, ""), 375), std::ceil(120 + measured - 38 + 8));
    auto rq = BSSettingData::SettingName("", pf::Value(), std::nullopt, "rq");
    EXPECT_EQ(QXSettingRQImageCell::RunHeightForData(*rq, 320), 430);
    EXPECT_EQ(QXSettingRQImageCell::RunHeightForData(*rq, 375), 504);
}

TEST(QXSettingImageCells, AvatarDescriptionsIconAndTaps) {
    pf::ui::test::startHeadless();
    auto cell = std::make_shared<QXSettingAvatarCell>();
    cell->setFrame(pf::makeRect(0, 0, 375, 120));
    auto row = avatarRow("", "Only the second");
    cell->setData(row);
    EXPECT_EQ(cell->ctrlDesValue().text(), "Only the second");
    EXPECT_EQ(cell->ctrlDes1Value().text(), "");
    auto both = avatarRow("First", "Second");
    cell->setData(both);
    EXPECT_EQ(cell->ctrlDesValue().text(), "First");
    EXPECT_EQ(cell->ctrlDes1Value().text(), "Second");

    // The icon from an image value; a tap reaches "avatartap".
    auto icon = solid(8, 8);
    auto blocks = std::make_shared<ui::QXSettingTapBlocks>();
    pf::ui::View* tapped = nullptr;
    blocks->avatartap = [&](pf::Object*, pf::Object*, pf::ui::View* v) { tapped = v; };
    auto withIcon = BSSettingData::SettingName("S", pf::Value(QXImageObject::make(icon)), std::nullopt, "avatar",
                                               std::nullopt, std::nullopt, std::nullopt,
                                               pf::Dictionary{{"avatartap", pf::Value(blocks)}});
    cell->setData(withIcon);
    EXPECT_EQ(&cell->iconImageView()->image().rgba(), &icon.rgba());
    cell->iconTapped();
    EXPECT_EQ(tapped, cell->iconImageView().get());

    // The reload notification: only with "reload", only for this cell's screen.
    int reloads = 0;
    withIcon->reloadCellBlock = [&](pf::Object*, pf::Object*, BSSettingData&, std::function<void()> done) {
        ++reloads;
        done();
    };
    auto screen = std::make_shared<pf::Object>();
    auto other = std::make_shared<pf::Object>();
    cell->vc = screen;
    cell->reloadNotification({ui::kQXSettingAvatarCellNotification, nullptr, pf::Dictionary{{"vc", pf::Value(screen)}}});
    EXPECT_EQ(reloads, 0) << "no reload key";
    cell->reloadNotification(
        {ui::kQXSettingAvatarCellNotification, nullptr, pf::Dictionary{{"reload", pf::Value(1)}, {"vc", pf::Value(other)}}});
    EXPECT_EQ(reloads, 0) << "another screen";
    cell->reloadNotification(
        {ui::kQXSettingAvatarCellNotification, nullptr, pf::Dictionary{{"reload", pf::Value(1)}, {"vc", pf::Value(screen)}}});
    EXPECT_EQ(reloads, 1);
}

TEST(QXSettingImageCells, ARebindWithoutAddressCancelsTheRunningLoad) {
    pf::ui::test::startHeadless();
    LoopbackServer server;
    server.handle("/icon.png", [](const LoopbackServer::Request&) {
        LoopbackServer::Response r;
        r.body = asString(encodedPicture(50, 50));
        r.delayMs = 300;
        return r;
    });
    QXImageLoader::shared().clearDisk();
    auto cell = std::make_shared<QXSettingAvatarCell>();
    cell->setFrame(pf::makeRect(0, 0, 375, 120));
    cell->setData(avatarRow("a", "b", pf::Dictionary{{"avatar_icon_url", pf::Value(server.url("/icon.png"))}}));
    cell->setData(avatarRow("c", "d"));
    waitFor([] { return false; }, 0.8);
    EXPECT_TRUE(cell->iconImageView()->image().isNull()) << "the cancelled icon never arrives";

    cell->setData(avatarRow("a", "b", pf::Dictionary{{"avatar_icon_url", pf::Value(server.url("/icon.png"))}}));
    ASSERT_TRUE(waitFor([&] { return !cell->iconImageView()->image().isNull(); }, 10));
    EXPECT_EQ(server.requests().back().header("Referer"), "");
}

TEST(QXSettingImageCells, TheQRCardAndItsSnapshot) {
    pf::ui::test::startHeadless();
    auto cell = std::make_shared<QXSettingRQImageCell>();
    cell->setFrame(pf::makeRect(0, 0, 320, 430));
    auto qr = solid(100, 100);
    auto row = BSSettingData::SettingName("", pf::Value(QXImageObject::make(qr)), pf::Array{pf::Value("Scan me")}, "rq",
                                          std::nullopt, std::nullopt, std::nullopt,
                                          pf::Dictionary{{"topImage", pf::Value(QXImageObject::make(solid(4, 2)))}});
    cell->setData(row);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->ctrlDesValue().text(), "Scan me");
    EXPECT_EQ(&cell->iconImageView()->image().rgba(), &qr.rgba());
    EXPECT_EQ(cell->topImageView()->image().pixelWidth(), 4);
    pf::Rect card = cell->mBgView()->frame();
    EXPECT_LT(card.size.width, 320);
    pf::Value shot = row->snapShot();
    auto image = shot.asObjectOf<QXImageObject>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image().size(), card.size) << "only the card";
}

}  // namespace lunvex::test
