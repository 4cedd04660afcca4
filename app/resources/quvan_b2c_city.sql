-- The city database as the app ships it; copied into Documents on first use and from then on
-- filled from the server. b2c_area and b2c_BusinessCircle are left to the app, which creates
-- them with its first district and business-circle writes.
--
-- The seed rows mirror the cities the sample server lists (server/data/CitySeed.cpp): every
-- served city has its site, so the region binding finds the located city before the first city
-- sync has run. Keep the two in step when the server's cities change.

CREATE TABLE b2c_websitemanagement (areaid TEXT, pid TEXT, cityname TEXT, citysort TEXT);
CREATE TABLE b2c_website (wid TEXT, name TEXT, areaid TEXT, websitecode TEXT, ishot INTEGER);
CREATE TABLE b2c_websitevestin (aid TEXT, wid TEXT);
CREATE TABLE b2c_business (areaid TEXT, name TEXT);
CREATE TABLE user (
    user_id TEXT, nickname TEXT, realname TEXT, sex TEXT, birthday TEXT, sign TEXT, driveryear TEXT,
    money TEXT, score TEXT, head_photo TEXT, offline_msg_count TEXT, member_level TEXT, member_date TEXT,
    out_member_date TEXT, isSeller TEXT, user1 TEXT, user2 TEXT, user3 TEXT, user4 TEXT, user5 TEXT);

BEGIN;
INSERT INTO b2c_websitemanagement (areaid, pid, cityname, citysort) VALUES
    ('510100', '510000', '成都', 'C'),
    ('110100', '110000', '北京', 'B'),
    ('310100', '310000', '上海', 'S'),
    ('440100', '440000', '广州', 'G'),
    ('440300', '440000', '深圳', 'S'),
    ('500100', '500000', '重庆', 'C'),
    ('330100', '330000', '杭州', 'H'),
    ('420100', '420000', '武汉', 'W'),
    ('610100', '610000', '西安', 'X'),
    ('320100', '320000', '南京', 'N'),
    ('510700', '510000', '绵阳', 'M'),
    ('510600', '510000', '德阳', 'D'),
    ('511100', '510000', '乐山', 'L');

INSERT INTO b2c_website (wid, name, areaid, websitecode, ishot) VALUES
    ('1', '成都站', '510100', 'cd', 1),
    ('2', '北京站', '110100', 'bj', 1),
    ('3', '上海站', '310100', 'sh', 1),
    ('4', '广州站', '440100', 'gz', 1),
    ('5', '深圳站', '440300', 'sz', 1),
    ('6', '重庆站', '500100', 'cq', 0),
    ('7', '杭州站', '330100', 'hz', 0),
    ('8', '武汉站', '420100', 'wh', 0),
    ('9', '西安站', '610100', 'xa', 0),
    ('10', '南京站', '320100', 'nj', 0),
    ('11', '绵阳站', '510700', 'my', 0);

INSERT INTO b2c_websitevestin (aid, wid) SELECT areaid, wid FROM b2c_website;
COMMIT;
