#pragma once
// The tables of a shipped site database, empty, for tests that build one.
namespace lunvex::site_db_test {

inline constexpr const char* kSiteDbSchema =
    "create table version (site_ver real);"
    "create table Browser_Site (site_id text, site_desc text, site_host text, site_parser text, site_type integer,"
    " site_icon text, site_disable integer default 0, site_keyword text, site_group text);"
    "create table Browser_SiteHome (site_id text, site_home text, site_home_pc text);"
    "create table Browser_TopSite (site_id text, site_desc text, site_order integer, topsite_enable integer);"
    "create table Browser_NovelSite (site_id text, site_search text, site_display integer, site_order integer);"
    "create table Browser_ForumSite (site_id text, site_order integer);"
    "create table Browser_NewsSite (site_id text, site_order integer);"
    "create table Browser_VideoSite (site_id text, site_order integer);"
    "create table Browser_viewport_noset (host text, regex text, rmatch integer);"
    "create table FadeWordkeys (keys text, level integer);"
    "create table RSS_RSite (idx integer primary key, url text, name text, icon text, channel text, rcd integer, desc text,"
    " disable integer default 0, parser text, ptype integer, parsertype integer, stype integer, range text, link text,"
    " conftype integer);"
    "create table RSS_Channel (rc_id text, rc_title text);"
    "create table RSS_ContentDes (rs_content_type integer, rs_content_desc text);"
    "create table RSS_Top (top_idx integer);"
    "create table MIMETYPE_MAP (mimetype text, extension text);";

}  // namespace lunvex::site_db_test
