-- The room-choice database as the app ships it: empty tables for the unit types, buildings,
-- units (entrances), floors and rooms of one project, filled from a server reply.

CREATE TABLE b2c_housetype (id INTEGER PRIMARY KEY AUTOINCREMENT, Summary TEXT, ApartmentId TEXT);
CREATE TABLE b2c_housedong (id INTEGER PRIMARY KEY AUTOINCREMENT, Pid TEXT, BuildingName TEXT, BuildingsId TEXT);
CREATE TABLE b2c_unit (id INTEGER PRIMARY KEY AUTOINCREMENT, Pid TEXT, UnitName TEXT, UnitId TEXT);
CREATE TABLE b2c_floor (id INTEGER PRIMARY KEY AUTOINCREMENT, pid TEXT, floorname TEXT, floorid TEXT);
CREATE TABLE b2c_room (id INTEGER PRIMARY KEY AUTOINCREMENT, pid TEXT, roomname TEXT, roomid TEXT, state INTEGER);
