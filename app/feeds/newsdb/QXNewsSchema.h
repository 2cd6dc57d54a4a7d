#pragma once
// The schema of feeds.db and data.db: the statements run every time a file
// is opened, exactly as written here ("%@" marks a fixed name filled in).

namespace lunvex::news_schema {

inline constexpr const char* kRecommendVersion =
    R"sql(CREATE TABLE IF NOT EXISTS recommend_version (table_name text PRIMARY KEY NOT NULL,version text,udate double);)sql";
inline constexpr const char* kUprecordAll =
    R"sql(CREATE TABLE IF NOT EXISTS uprecord_all (out_category_jsons text,category integer DEFAULT(0),validcategory integer DEFAULT(0),out_category text,count integer DEFAULT(0),out_count integer DEFAULT(0),s_date text,e_date text,cdate double);)sql";
inline constexpr const char* kUprecordCategory =
    R"sql(CREATE TABLE IF NOT EXISTS uprecord_category (type integer NOT NULL DEFAULT(0),name text,value text,requests integer DEFAULT(0),count integer DEFAULT(0),outcount integer DEFAULT(0),urls_json text,out_urls_json text,s_date text,e_date text,cdate double);)sql";
inline constexpr const char* kUprecordRequest =
    R"sql(CREATE TABLE IF NOT EXISTS uprecord_request (type integer NOT NULL DEFAULT(0),name text,value text,r_name text,r_url text,count integer DEFAULT(0),outcount integer DEFAULT(0),s_date text,e_date text,cdate double);)sql";
inline constexpr const char* kGroupTable =
    R"sql(CREATE TABLE IF NOT EXISTS mg_group_tb (idx integer PRIMARY KEY AUTOINCREMENT,name text UNIQUE NOT NULL ,gid integer UNIQUE ,conf integer DEFAULT(0),disable integer DEFAULT(0),orderby integer DEFAULT(0), del integer DEFAULT(0),state integer DEFAULT(0),ver text,cdate double,udate double);)sql";
inline constexpr const char* kCategoryTable =
    R"sql(CREATE TABLE IF NOT EXISTS mg_category_tb (idx integer PRIMARY KEY AUTOINCREMENT,name text NOT NULL, cateid integer UNIQUE,cateval text UNIQUE NOT NULL,gid integer DEFAULT(0), conf integer DEFAULT(0),disable integer DEFAULT(0),orderby integer DEFAULT(0), del integer DEFAULT(0),state integer DEFAULT(0),ver text,cdate double,udate double);)sql";
inline constexpr const char* kItemTable =
    R"sql(CREATE TABLE IF NOT EXISTS mg_item_tb (idx integer PRIMARY KEY AUTOINCREMENT, name text, rid integer UNIQUE,content_type integer DEFAULT(3), title text,subtitle text DEFAULT(NULL),url text NOT NULL,link text,desc text,icon text,lasturl text,lasetresult integer, lasetaddresult integer,totalAddedResult integer, lastdate double, others text,cateid integer DEFAULT(0), gid integer DEFAULT(0), conf integer DEFAULT(0),conftype integer DEFAULT(0), disable integer DEFAULT(0),orderby integer DEFAULT(0), del integer DEFAULT(0),data BLOB DEFAULT(NULL),state integer DEFAULT(0),ver text, remarks text, cdate double,udate double,autoupdate integer DEFAULT(1), ttl integer DEFAULT(-1),uttl integer DEFAULT(-1),lpubdate double DEFAULT(-1),luptime double DEFAULT(-1), topflag integer DEFAULT(0), topdate double DEFAULT(0), allowsCellularAccess integer DEFAULT(1), readtype integer DEFAULT(0), browsertype integer DEFAULT(0), lastReadId integer DEFAULT(-1),lastread double DEFAULT(0), latestDesc text DEFAULT(NULL),remind integer DEFAULT(1),dotDisturb integer DEFAULT(0), subscribe integer DEFAULT(0),subscribedate double DEFAULT(0),fromId integer DEFAULT(0), flastAddDate double DEFAULT(-1),flsessionDate double DEFAULT(-1),readCount integer DEFAULT(0),collectCount integer DEFAULT(0),browsetime double DEFAULT(0),llsmaxid integer DEFAULT(-1),llsid integer DEFAULT(-1),lupdateFirstId integer DEFAULT(-1),lupdateLastId integer DEFAULT(-1),lupdateTitle text DEFAULT(NULL) ,rsid text, nextCount integer DEFAULT(-1) );)sql";
inline constexpr const char* kChannelTable =
    R"sql(CREATE TABLE IF NOT EXISTS mg_channel_tb (idx integer PRIMARY KEY AUTOINCREMENT, rid integer,guid text DEFAULT(NULL),cateid integer,gid integer, title text,subtitle text DEFAULT(NULL),url text, link text, desc text, icon text,ttl integer DEFAULT(-1), pubdate text,updatedate text, otherinfo text, cdate double, udate double);)sql";
inline constexpr const char* kTagTable =
    R"sql(CREATE TABLE IF NOT EXISTS mg_tag_tb (idx integer PRIMARY KEY AUTOINCREMENT, name text UNIQUE NOT NULL, tagid integer UNIQUE,ids text DEFAULT(NULL), cdate double,udate double);)sql";
inline constexpr const char* kAggregateTable =
    R"sql(CREATE TABLE IF NOT EXISTS mg_aggregate_tb (idx integer PRIMARY KEY AUTOINCREMENT, name text DEFAULT(NULL), aggid integer UNIQUE, ids text DEFAULT(NULL),remarks text, cdate double,udate double, conf integer DEFAULT(1), others text, icondata blob DEFAULT(NULL),autoupdate integer DEFAULT(1), ttl integer DEFAULT(-1), topflag integer DEFAULT(0), topdate double DEFAULT(0), allowsCellularAccess integer DEFAULT(1), readtype integer DEFAULT(0), browsertype integer DEFAULT(0),lastReadId integer DEFAULT(-1), lastread double DEFAULT(0), latestDesc text DEFAULT(NULL),remind integer DEFAULT(1),dotDisturb integer DEFAULT(0),subscribe integer DEFAULT(0),subscribedate double DEFAULT(0),llsmaxid integer DEFAULT(-1),llsid integer DEFAULT(-1),rsid text, nextCount integer DEFAULT(-1)  );)sql";
inline constexpr const char* kItemChannelTrigger =
    R"sql(CREATE TRIGGER IF NOT EXISTS m_item_tb_trigger_rid_del AFTER DELETE ON [mg_item_tb] BEGIN DELETE FROM mg_channel_tb WHERE mg_channel_tb.rid = old.rid; END;)sql";
inline constexpr const char* kBlobTable =
    R"sql(CREATE TABLE IF NOT EXISTS mg_blob (idx integer PRIMARY KEY NOT NULL,type integer DEFAULT(0),skey text NOT NULL,text text,vlen integer,vblob blob);)sql";
inline constexpr const char* kBlobIndexTemplate =
    R"sql(CREATE INDEX if not exists mb_%@_idx ON mg_blob (%@);)sql";
inline constexpr const char* kBlobItemTrigger =
    R"sql(CREATE TRIGGER IF NOT EXISTS m_b_trigger_rsid_del AFTER DELETE ON [mg_item_tb] BEGIN DELETE FROM mg_blob WHERE mg_blob.skey = old.rsid; END;)sql";
inline constexpr const char* kBlobAggregateTrigger =
    R"sql(CREATE TRIGGER IF NOT EXISTS m_b_trigger_agg_rsid_del AFTER DELETE ON [mg_aggregate_tb] BEGIN DELETE FROM mg_blob WHERE mg_blob.skey = old.rsid; END;)sql";
inline constexpr const char* kKVTable =
    R"sql(CREATE TABLE IF NOT EXISTS mg_kv_tb (mkey text PRIMARY KEY ,mvalue text,udate double);)sql";
inline constexpr const char* kStylesTable =
    R"sql(CREATE TABLE IF NOT EXISTS mg_styles (idx integer PRIMARY KEY NOT NULL,sid text NOT NULL,styles text);)sql";
inline constexpr const char* kStylesIndexTemplate =
    R"sql(CREATE INDEX if not exists ms_%@_idx ON mg_styles (%@);)sql";
inline constexpr const char* kNewsTableTemplate =
    R"sql(CREATE TABLE if not exists %@ (nid integer PRIMARY KEY AUTOINCREMENT,url text NOT NULL,title text,referer text,desc text,subDesc1 text,subDesc2 text,subDesc3 text,source text,sourceid text,content_type integer DEFAULT(3),type integer  DEFAULT(0), images text, image_count integer DEFAULT(0),image_layout integer DEFAULT(0), otherinfo text, reveal integer DEFAULT(0),access integer DEFAULT(0),pdate text, updatestr  text,ptime double,uptime double,ddate double, cdate double,udate double, disable integer DEFAULT(0), del integer DEFAULT(0),deltime double DEFAULT(0), ifid integer DEFAULT(0), ifgid integer DEFAULT(0), ifcateid integer DEFAULT(0),ifcontentid integer DEFAULT(0),liked integer DEFAULT(0),likedtime double,lastread double,modetype integer DEFAULT(1),guid text DEFAULT(NULL),contentLen integer DEFAULT(-1),uuid text DEFAULT(NULL),permaLink integer DEFAULT(1), readed integer DEFAULT(0), subscribe integer DEFAULT(1) );)sql";
inline constexpr const char* kNewsIndexTemplate =
    R"sql(CREATE INDEX if not exists %@_idx ON %@ (%@);)sql";
// Covers the next-more and unread counts of one source. nid comes before
// access so that "nid > ?" narrows the range: with access first, its "< 1"
// takes the range and the count walks every article of the source.
inline constexpr const char* kNewsCountIndex =
    R"sql(CREATE INDEX if not exists manews_count_idx ON manews (ifid,del,readed,nid,access);)sql";
inline constexpr const char* kNewsCountIndexColumns = "ifid,del,readed,nid,access";
// Covers the before and after counts of a source's article pages: the scope,
// the subscribed and live tests, the nid range, then the list filters' flags.
inline constexpr const char* kNewsPageIndex =
    R"sql(CREATE INDEX if not exists manews_page_idx ON manews (ifid,subscribe,del,nid,liked,access);)sql";
inline constexpr const char* kContentTable =
    R"sql(CREATE TABLE IF NOT EXISTS manews_content (idx integer PRIMARY KEY AUTOINCREMENT,rid integer,cateid integer,gid integer, mid integer, content text, excontent text, others text, cdate double,udate double,contentLen integer DEFAULT(-1),oLen integer DEFAULT(0),odata blob DEFAULT(NULL),excontentlen integer DEFAULT(0),oextractlen integer DEFAULT(0),oextract text DEFAULT(NULL) );)sql";
inline constexpr const char* kContentIndexTemplate =
    R"sql(CREATE INDEX if not exists mc_%@_idx ON manews_content (%@);)sql";
inline constexpr const char* kContentTrigger =
    R"sql(CREATE TRIGGER IF NOT EXISTS m_c_trigger_niddelete AFTER DELETE ON [manews] BEGIN DELETE FROM manews_content WHERE manews_content.mid = old.nid; END;)sql";
// The description length rides on the article row so that list pages never
// read the bodies: these keep it equal to the length of the body the row points
// at, whichever statement writes the body or moves the pointer.
inline constexpr const char* kNewsDescLenColumn = "excontentlen";
inline constexpr const char* kNewsDescLenType = "integer DEFAULT(0)";
// Settings key, set while rows of an older file still wait for their length.
inline constexpr const char* kNewsDescLenFillKey = "manews_desclen_fill";
inline constexpr const char* kDescLenContentInsertTrigger =
    R"sql(CREATE TRIGGER IF NOT EXISTS m_c_trigger_desclen_insert AFTER INSERT ON [manews_content] BEGIN UPDATE manews SET excontentlen = coalesce(new.excontentlen,0) WHERE manews.ifcontentid = new.idx; END;)sql";
inline constexpr const char* kDescLenContentUpdateTrigger =
    R"sql(CREATE TRIGGER IF NOT EXISTS m_c_trigger_desclen_update AFTER UPDATE OF excontentlen ON [manews_content] BEGIN UPDATE manews SET excontentlen = coalesce(new.excontentlen,0) WHERE manews.ifcontentid = new.idx; END;)sql";
inline constexpr const char* kDescLenContentDeleteTrigger =
    R"sql(CREATE TRIGGER IF NOT EXISTS m_c_trigger_desclen_delete AFTER DELETE ON [manews_content] BEGIN UPDATE manews SET excontentlen = 0 WHERE manews.ifcontentid = old.idx; END;)sql";
inline constexpr const char* kDescLenNewsInsertTrigger =
    R"sql(CREATE TRIGGER IF NOT EXISTS m_trigger_desclen_insert AFTER INSERT ON [manews] WHEN new.ifcontentid > 0 BEGIN UPDATE manews SET excontentlen = coalesce((SELECT excontentlen FROM manews_content WHERE manews_content.idx = new.ifcontentid),0) WHERE manews.nid = new.nid; END;)sql";
inline constexpr const char* kDescLenNewsLinkTrigger =
    R"sql(CREATE TRIGGER IF NOT EXISTS m_trigger_desclen_link AFTER UPDATE OF ifcontentid ON [manews] BEGIN UPDATE manews SET excontentlen = coalesce((SELECT excontentlen FROM manews_content WHERE manews_content.idx = new.ifcontentid),0) WHERE manews.nid = new.nid; END;)sql";
// Fills the length of one batch of existing rows (nid > ?1 and nid <= ?2) from their bodies.
inline constexpr const char* kDescLenFillBatch =
    R"sql(UPDATE manews SET excontentlen = coalesce((SELECT excontentlen FROM manews_content WHERE manews_content.idx = manews.ifcontentid),0) WHERE nid > ? AND nid <= ?;)sql";
inline constexpr const char* kOLTaskTable =
    R"sql(CREATE TABLE IF NOT EXISTS manews_oltask (olidx integer PRIMARY KEY AUTOINCREMENT,contentid integer,mdid integer,mrid integer,olstate integer DEFAULT(-1),dcount integer DEFAULT(0),ecount integer DEFAULT(0),oldisable integer DEFAULT(0), ollevel integer DEFAULT(0),olurl text, olothers text, oludate double,olcdate double );)sql";
inline constexpr const char* kOLTaskIndexTemplate =
    R"sql(CREATE INDEX if not exists molt_%@_idx ON manews_oltask (%@);)sql";
inline constexpr const char* kOLTaskDeleteTrigger =
    R"sql(CREATE TRIGGER IF NOT EXISTS m_t_trigger_niddelete AFTER DELETE ON [manews] BEGIN DELETE FROM manews_oltask WHERE manews_oltask.mdid = old.nid; END;)sql";
inline constexpr const char* kOLTaskUrlTrigger =
    R"sql(CREATE TRIGGER IF NOT EXISTS m_t_trigger_url_update AFTER UPDATE OF url ON [manews] BEGIN UPDATE manews_oltask set olurl=new.url WHERE manews_oltask.mdid = old.nid; END;)sql";
inline constexpr const char* kStylesItemTrigger =
    R"sql(CREATE TRIGGER IF NOT EXISTS mgss_trigger_rsid_del AFTER DELETE ON [mg_item_tb] BEGIN DELETE FROM mg_styles WHERE mg_styles.sid = old.rsid; END;)sql";
inline constexpr const char* kStylesAggregateTrigger =
    R"sql(CREATE TRIGGER IF NOT EXISTS mgss_trigger_agg_rsid_del AFTER DELETE ON [mg_aggregate_tb] BEGIN DELETE FROM mg_styles WHERE mg_styles.sid = old.rsid; END;)sql";

}  // namespace lunvex::news_schema
