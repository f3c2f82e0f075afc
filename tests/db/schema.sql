-- Game server database as the editor meets it: the tables it reads and writes, with the
-- column orders that whole-row reads and writes rely on, plus columns the editor never names.
-- Load into an empty database:  mariadb DBNAME < schema.sql

-- ---------------------------------------------------------------- NPCs

CREATE TABLE npc_types (
  id int(11) NOT NULL AUTO_INCREMENT,
  name varchar(64) NOT NULL DEFAULT '',
  lastname varchar(32) DEFAULT NULL,
  level tinyint(2) unsigned NOT NULL DEFAULT 0,
  race smallint(5) unsigned NOT NULL DEFAULT 0,
  class tinyint(2) unsigned NOT NULL DEFAULT 0,
  bodytype int(11) NOT NULL DEFAULT 1,
  hp bigint(20) NOT NULL DEFAULT 0,
  mana bigint(20) NOT NULL DEFAULT 0,
  gender tinyint(2) unsigned NOT NULL DEFAULT 0,
  texture tinyint(2) unsigned NOT NULL DEFAULT 0,
  helmtexture tinyint(2) NOT NULL DEFAULT 0,
  herosforgemodel int(11) NOT NULL DEFAULT 0,
  size float NOT NULL DEFAULT 0,
  hp_regen_rate int(11) unsigned NOT NULL DEFAULT 0,
  mana_regen_rate int(11) unsigned NOT NULL DEFAULT 0,
  loottable_id int(11) unsigned NOT NULL DEFAULT 0,
  merchant_id int(11) unsigned NOT NULL DEFAULT 0,
  alt_currency_id int(11) unsigned NOT NULL DEFAULT 0,
  npc_spells_id int(11) unsigned NOT NULL DEFAULT 0,
  npc_spells_effects_id int(11) unsigned NOT NULL DEFAULT 0,
  npc_faction_id int(11) NOT NULL DEFAULT 0,
  adventure_template_id int(10) unsigned DEFAULT 0,
  trap_template int(10) unsigned DEFAULT 0,
  mindmg int(10) unsigned NOT NULL DEFAULT 0,
  maxdmg int(10) unsigned NOT NULL DEFAULT 0,
  attack_count smallint(6) NOT NULL DEFAULT -1,
  special_abilities text DEFAULT NULL,
  aggroradius int(10) unsigned NOT NULL DEFAULT 0,
  assistradius int(10) unsigned NOT NULL DEFAULT 0,
  face int(10) unsigned NOT NULL DEFAULT 1,
  luclin_hairstyle int(10) unsigned NOT NULL DEFAULT 1,
  luclin_haircolor int(10) unsigned NOT NULL DEFAULT 1,
  luclin_eyecolor int(10) unsigned NOT NULL DEFAULT 1,
  luclin_eyecolor2 int(10) unsigned NOT NULL DEFAULT 1,
  luclin_beardcolor int(10) unsigned NOT NULL DEFAULT 1,
  luclin_beard int(10) unsigned NOT NULL DEFAULT 0,
  drakkin_heritage int(10) NOT NULL DEFAULT 0,
  drakkin_tattoo int(10) NOT NULL DEFAULT 0,
  drakkin_details int(10) NOT NULL DEFAULT 0,
  armortint_id int(10) unsigned NOT NULL DEFAULT 0,
  armortint_red tinyint(3) unsigned NOT NULL DEFAULT 0,
  armortint_green tinyint(3) unsigned NOT NULL DEFAULT 0,
  armortint_blue tinyint(3) unsigned NOT NULL DEFAULT 0,
  d_melee_texture1 int(11) NOT NULL DEFAULT 0,
  d_melee_texture2 int(11) NOT NULL DEFAULT 0,
  ammo_idfile varchar(30) NOT NULL DEFAULT 'IT10',
  prim_melee_type tinyint(4) unsigned NOT NULL DEFAULT 28,
  sec_melee_type tinyint(4) unsigned NOT NULL DEFAULT 28,
  ranged_type tinyint(4) unsigned NOT NULL DEFAULT 7,
  runspeed float NOT NULL DEFAULT 0,
  MR smallint(5) NOT NULL DEFAULT 0,
  CR smallint(5) NOT NULL DEFAULT 0,
  DR smallint(5) NOT NULL DEFAULT 0,
  FR smallint(5) NOT NULL DEFAULT 0,
  PR smallint(5) NOT NULL DEFAULT 0,
  Corrup smallint(5) NOT NULL DEFAULT 0,
  PhR smallint(5) unsigned NOT NULL DEFAULT 0,
  see_invis smallint(4) NOT NULL DEFAULT 0,
  see_invis_undead smallint(4) NOT NULL DEFAULT 0,
  qglobal int(2) unsigned NOT NULL DEFAULT 0,
  AC smallint(5) NOT NULL DEFAULT 0,
  npc_aggro tinyint(4) NOT NULL DEFAULT 0,
  spawn_limit tinyint(4) NOT NULL DEFAULT 0,
  attack_speed float NOT NULL DEFAULT 0,
  attack_delay tinyint(3) unsigned NOT NULL DEFAULT 30,
  findable tinyint(4) NOT NULL DEFAULT 0,
  STR mediumint(8) unsigned NOT NULL DEFAULT 75,
  STA mediumint(8) unsigned NOT NULL DEFAULT 75,
  DEX mediumint(8) unsigned NOT NULL DEFAULT 75,
  AGI mediumint(8) unsigned NOT NULL DEFAULT 75,
  _INT mediumint(8) unsigned NOT NULL DEFAULT 80,
  WIS mediumint(8) unsigned NOT NULL DEFAULT 75,
  CHA mediumint(8) unsigned NOT NULL DEFAULT 75,
  see_hide tinyint(4) NOT NULL DEFAULT 0,
  see_improved_hide tinyint(4) NOT NULL DEFAULT 0,
  trackable tinyint(4) NOT NULL DEFAULT 1,
  isbot tinyint(4) NOT NULL DEFAULT 0,
  exclude tinyint(4) NOT NULL DEFAULT 1,
  ATK mediumint(9) NOT NULL DEFAULT 0,
  Accuracy mediumint(9) NOT NULL DEFAULT 0,
  Avoidance mediumint(9) unsigned NOT NULL DEFAULT 0,
  slow_mitigation smallint(4) NOT NULL DEFAULT 0,
  version smallint(5) unsigned NOT NULL DEFAULT 0,
  maxlevel tinyint(3) NOT NULL DEFAULT 0,
  scalerate int(11) NOT NULL DEFAULT 100,
  private_corpse tinyint(3) unsigned NOT NULL DEFAULT 0,
  unique_spawn_by_name tinyint(3) unsigned NOT NULL DEFAULT 0,
  underwater tinyint(3) unsigned NOT NULL DEFAULT 0,
  isquest tinyint(3) NOT NULL DEFAULT 0,
  emoteid int(10) unsigned NOT NULL DEFAULT 0,
  spellscale float NOT NULL DEFAULT 100,
  healscale float NOT NULL DEFAULT 100,
  no_target_hotkey tinyint(1) unsigned NOT NULL DEFAULT 0,
  raid_target tinyint(1) unsigned NOT NULL DEFAULT 0,
  armtexture tinyint(2) NOT NULL DEFAULT 0,
  bracertexture tinyint(2) NOT NULL DEFAULT 0,
  handtexture tinyint(2) NOT NULL DEFAULT 0,
  legtexture tinyint(2) NOT NULL DEFAULT 0,
  feettexture tinyint(2) NOT NULL DEFAULT 0,
  light tinyint(2) NOT NULL DEFAULT 0,
  walkspeed tinyint(2) NOT NULL DEFAULT 0,
  peqid int(11) NOT NULL DEFAULT 0,
  unique_ tinyint(2) NOT NULL DEFAULT 0,
  fixed tinyint(2) NOT NULL DEFAULT 0,
  ignore_despawn tinyint(2) NOT NULL DEFAULT 0,
  show_name tinyint(2) NOT NULL DEFAULT 1,
  untargetable tinyint(2) NOT NULL DEFAULT 0,
  charm_ac smallint(5) DEFAULT 0,
  charm_min_dmg int(10) DEFAULT 0,
  charm_max_dmg int(10) DEFAULT 0,
  charm_attack_delay tinyint(3) DEFAULT 0,
  charm_accuracy_rating mediumint(9) DEFAULT 0,
  charm_avoidance_rating mediumint(9) DEFAULT 0,
  charm_atk mediumint(9) DEFAULT 0,
  skip_global_loot tinyint(4) DEFAULT 0,
  rare_spawn tinyint(4) DEFAULT 0,
  stuck_behavior tinyint(4) NOT NULL DEFAULT 0,
  model smallint(5) NOT NULL DEFAULT 0,
  flymode tinyint(4) NOT NULL DEFAULT -1,
  always_aggro tinyint(1) NOT NULL DEFAULT 0,
  exp_mod int(11) NOT NULL DEFAULT 100,
  PRIMARY KEY (id),
  KEY npc_types_name (name),
  KEY npc_types_level (level)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

CREATE TABLE npc_types_tint (
  id int(10) unsigned NOT NULL,
  tint_set_name text NOT NULL,
  red1h tinyint(3) unsigned NOT NULL DEFAULT 0,
  grn1h tinyint(3) unsigned NOT NULL DEFAULT 0,
  blu1h tinyint(3) unsigned NOT NULL DEFAULT 0,
  red2c tinyint(3) unsigned NOT NULL DEFAULT 0,
  grn2c tinyint(3) unsigned NOT NULL DEFAULT 0,
  blu2c tinyint(3) unsigned NOT NULL DEFAULT 0,
  red3a tinyint(3) unsigned NOT NULL DEFAULT 0,
  grn3a tinyint(3) unsigned NOT NULL DEFAULT 0,
  blu3a tinyint(3) unsigned NOT NULL DEFAULT 0,
  red4b tinyint(3) unsigned NOT NULL DEFAULT 0,
  grn4b tinyint(3) unsigned NOT NULL DEFAULT 0,
  blu4b tinyint(3) unsigned NOT NULL DEFAULT 0,
  red5g tinyint(3) unsigned NOT NULL DEFAULT 0,
  grn5g tinyint(3) unsigned NOT NULL DEFAULT 0,
  blu5g tinyint(3) unsigned NOT NULL DEFAULT 0,
  red6l tinyint(3) unsigned NOT NULL DEFAULT 0,
  grn6l tinyint(3) unsigned NOT NULL DEFAULT 0,
  blu6l tinyint(3) unsigned NOT NULL DEFAULT 0,
  red7f tinyint(3) unsigned NOT NULL DEFAULT 0,
  grn7f tinyint(3) unsigned NOT NULL DEFAULT 0,
  blu7f tinyint(3) unsigned NOT NULL DEFAULT 0,
  red8x tinyint(3) unsigned NOT NULL DEFAULT 0,
  grn8x tinyint(3) unsigned NOT NULL DEFAULT 0,
  blu8x tinyint(3) unsigned NOT NULL DEFAULT 0,
  red9x tinyint(3) unsigned NOT NULL DEFAULT 0,
  grn9x tinyint(3) unsigned NOT NULL DEFAULT 0,
  blu9x tinyint(3) unsigned NOT NULL DEFAULT 0,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb3;

-- ---------------------------------------------------------------- loot

CREATE TABLE loottable (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  name varchar(255) NOT NULL DEFAULT '',
  mincash int(11) unsigned NOT NULL DEFAULT 0,
  maxcash int(11) unsigned NOT NULL DEFAULT 0,
  avgcoin int(10) unsigned NOT NULL DEFAULT 0,
  done tinyint(3) NOT NULL DEFAULT 0,
  min_expansion tinyint(4) NOT NULL DEFAULT -1,
  max_expansion tinyint(4) NOT NULL DEFAULT -1,
  content_flags varchar(100) DEFAULT NULL,
  content_flags_disabled varchar(100) DEFAULT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

CREATE TABLE loottable_entries (
  loottable_id int(11) unsigned NOT NULL DEFAULT 0,
  lootdrop_id int(11) unsigned NOT NULL DEFAULT 0,
  multiplier tinyint(2) unsigned NOT NULL DEFAULT 1,
  droplimit tinyint(2) unsigned NOT NULL DEFAULT 0,
  mindrop tinyint(2) unsigned NOT NULL DEFAULT 0,
  probability float NOT NULL DEFAULT 100,
  PRIMARY KEY (loottable_id, lootdrop_id)
) ENGINE=InnoDB;

CREATE TABLE lootdrop (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  name varchar(255) NOT NULL DEFAULT '',
  min_expansion tinyint(4) NOT NULL DEFAULT -1,
  max_expansion tinyint(4) NOT NULL DEFAULT -1,
  content_flags varchar(100) DEFAULT NULL,
  content_flags_disabled varchar(100) DEFAULT NULL,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

CREATE TABLE lootdrop_entries (
  lootdrop_id int(11) unsigned NOT NULL DEFAULT 0,
  item_id int(11) NOT NULL DEFAULT 0,
  item_charges smallint(2) unsigned NOT NULL DEFAULT 1,
  equip_item tinyint(2) unsigned NOT NULL DEFAULT 0,
  chance float NOT NULL DEFAULT 1,
  disabled_chance float NOT NULL DEFAULT 0,
  trivial_min_level smallint(5) unsigned NOT NULL DEFAULT 0,
  trivial_max_level smallint(5) unsigned NOT NULL DEFAULT 0,
  multiplier tinyint(2) unsigned NOT NULL DEFAULT 1,
  npc_min_level smallint(5) unsigned NOT NULL DEFAULT 0,
  npc_max_level smallint(5) unsigned NOT NULL DEFAULT 0,
  PRIMARY KEY (lootdrop_id, item_id)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------- items and spells (read only)

CREATE TABLE items (
  id int(11) NOT NULL DEFAULT 0,
  minstatus smallint(5) NOT NULL DEFAULT 0,
  Name varchar(64) NOT NULL DEFAULT '',
  aagi int(11) NOT NULL DEFAULT 0,
  ac int(11) NOT NULL DEFAULT 0,
  accuracy int(11) NOT NULL DEFAULT 0,
  acha int(11) NOT NULL DEFAULT 0,
  adex int(11) NOT NULL DEFAULT 0,
  aint int(11) NOT NULL DEFAULT 0,
  asta int(11) NOT NULL DEFAULT 0,
  astr int(11) NOT NULL DEFAULT 0,
  attack int(11) NOT NULL DEFAULT 0,
  augrestrict int(11) NOT NULL DEFAULT 0,
  augslot1type tinyint(3) NOT NULL DEFAULT 0,
  augslot2type tinyint(3) NOT NULL DEFAULT 0,
  augslot3type tinyint(3) NOT NULL DEFAULT 0,
  augslot4type tinyint(3) NOT NULL DEFAULT 0,
  augslot5type tinyint(3) NOT NULL DEFAULT 0,
  avoidance int(11) NOT NULL DEFAULT 0,
  awis int(11) NOT NULL DEFAULT 0,
  bagsize int(11) NOT NULL DEFAULT 0,
  bagslots int(11) NOT NULL DEFAULT 0,
  bagtype int(11) NOT NULL DEFAULT 0,
  bagwr int(11) NOT NULL DEFAULT 0,
  banedmgamt int(11) NOT NULL DEFAULT 0,
  banedmgraceamt int(11) NOT NULL DEFAULT 0,
  banedmgbody int(11) NOT NULL DEFAULT 0,
  banedmgrace int(11) NOT NULL DEFAULT 0,
  bardtype int(11) NOT NULL DEFAULT 0,
  bardvalue int(11) NOT NULL DEFAULT 0,
  book int(11) NOT NULL DEFAULT 0,
  casttime int(11) NOT NULL DEFAULT 0,
  charmfile varchar(32) NOT NULL DEFAULT '',
  classes int(11) NOT NULL DEFAULT 0,
  color int(10) unsigned NOT NULL DEFAULT 0,
  price int(11) NOT NULL DEFAULT 0,
  cr int(11) NOT NULL DEFAULT 0,
  damage int(11) NOT NULL DEFAULT 0,
  damageshield int(11) NOT NULL DEFAULT 0,
  deity int(11) NOT NULL DEFAULT 0,
  delay int(11) NOT NULL DEFAULT 0,
  dr int(11) NOT NULL DEFAULT 0,
  clicktype int(11) NOT NULL DEFAULT 0,
  elemdmgtype int(11) NOT NULL DEFAULT 0,
  elemdmgamt int(11) NOT NULL DEFAULT 0,
  endur int(11) NOT NULL DEFAULT 0,
  fr int(11) NOT NULL DEFAULT 0,
  haste int(11) NOT NULL DEFAULT 0,
  hp int(11) NOT NULL DEFAULT 0,
  regen int(11) NOT NULL DEFAULT 0,
  icon int(11) NOT NULL DEFAULT 0,
  idfile varchar(30) NOT NULL DEFAULT '',
  itemclass int(11) NOT NULL DEFAULT 0,
  itemtype int(11) NOT NULL DEFAULT 0,
  light int(11) NOT NULL DEFAULT 0,
  lore varchar(80) NOT NULL DEFAULT '',
  loregroup int(11) NOT NULL DEFAULT 0,
  magic int(11) NOT NULL DEFAULT 0,
  mana int(11) NOT NULL DEFAULT 0,
  manaregen int(11) NOT NULL DEFAULT 0,
  material int(11) NOT NULL DEFAULT 0,
  maxcharges int(11) NOT NULL DEFAULT 0,
  mr int(11) NOT NULL DEFAULT 0,
  nodrop int(11) NOT NULL DEFAULT 0,
  norent int(11) NOT NULL DEFAULT 0,
  pr int(11) NOT NULL DEFAULT 0,
  procrate int(11) NOT NULL DEFAULT 0,
  races int(11) NOT NULL DEFAULT 0,
  `range` int(11) NOT NULL DEFAULT 0,
  reclevel int(11) NOT NULL DEFAULT 0,
  recskill int(11) NOT NULL DEFAULT 0,
  reqlevel int(11) NOT NULL DEFAULT 0,
  sellrate float NOT NULL DEFAULT 0,
  shielding int(11) NOT NULL DEFAULT 0,
  size int(11) NOT NULL DEFAULT 0,
  skillmodtype int(11) NOT NULL DEFAULT 0,
  skillmodvalue int(11) NOT NULL DEFAULT 0,
  slots int(11) NOT NULL DEFAULT 0,
  clickeffect int(11) NOT NULL DEFAULT -1,
  clicklevel int(11) NOT NULL DEFAULT 0,
  proceffect int(11) NOT NULL DEFAULT -1,
  proclevel int(11) NOT NULL DEFAULT 0,
  worneffect int(11) NOT NULL DEFAULT -1,
  wornlevel int(11) NOT NULL DEFAULT 0,
  focuseffect int(11) NOT NULL DEFAULT -1,
  focuslevel int(11) NOT NULL DEFAULT 0,
  scrolleffect int(11) NOT NULL DEFAULT -1,
  scrolllevel int(11) NOT NULL DEFAULT 0,
  tradeskills int(11) NOT NULL DEFAULT 0,
  weight int(11) NOT NULL DEFAULT 0,
  stacksize int(11) NOT NULL DEFAULT 0,
  notransfer int(11) NOT NULL DEFAULT 0,
  lorefile varchar(32) NOT NULL DEFAULT '',
  comment varchar(255) NOT NULL DEFAULT '',
  updated datetime DEFAULT NULL,
  PRIMARY KEY (id),
  KEY items_name (Name)
) ENGINE=InnoDB;

CREATE TABLE spells_new (
  id int(11) NOT NULL DEFAULT 0,
  name varchar(64) DEFAULT NULL,
  player_1 varchar(64) DEFAULT 'BLUE_TRAIL',
  teleport_zone varchar(64) DEFAULT NULL,
  you_cast varchar(120) DEFAULT NULL,
  other_casts varchar(120) DEFAULT NULL,
  cast_on_you varchar(120) DEFAULT NULL,
  cast_on_other varchar(120) DEFAULT NULL,
  spell_fades varchar(120) DEFAULT NULL,
  `range` int(11) NOT NULL DEFAULT 100,
  aoerange int(11) NOT NULL DEFAULT 0,
  cast_time int(11) NOT NULL DEFAULT 0,
  recovery_time int(11) NOT NULL DEFAULT 0,
  recast_time int(11) NOT NULL DEFAULT 0,
  buffduration int(11) NOT NULL DEFAULT 0,
  mana int(11) NOT NULL DEFAULT 0,
  resisttype int(11) NOT NULL DEFAULT 0,
  targettype int(11) NOT NULL DEFAULT 2,
  skill int(11) NOT NULL DEFAULT 98,
  goodEffect int(11) NOT NULL DEFAULT 0,
  spell_category int(11) NOT NULL DEFAULT -99,
  PRIMARY KEY (id)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------- merchants and spell lists

CREATE TABLE merchantlist (
  merchantid int(11) NOT NULL DEFAULT 0,
  slot int(11) unsigned NOT NULL DEFAULT 0,
  item int(11) NOT NULL DEFAULT 0,
  faction_required smallint(6) NOT NULL DEFAULT -100,
  level_required tinyint(3) unsigned NOT NULL DEFAULT 0,
  alt_currency_cost smallint(5) unsigned NOT NULL DEFAULT 0,
  classes_required int(11) NOT NULL DEFAULT 65535,
  probability int(3) NOT NULL DEFAULT 100,
  min_expansion tinyint(4) NOT NULL DEFAULT -1,
  max_expansion tinyint(4) NOT NULL DEFAULT -1,
  content_flags varchar(100) DEFAULT NULL,
  content_flags_disabled varchar(100) DEFAULT NULL,
  PRIMARY KEY (merchantid, slot),
  UNIQUE KEY merchantlist_item (merchantid, item)
) ENGINE=InnoDB;

CREATE TABLE npc_spells (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  name tinytext DEFAULT NULL,
  parent_list int(11) unsigned NOT NULL DEFAULT 0,
  attack_proc smallint(5) NOT NULL DEFAULT -1,
  proc_chance tinyint(3) NOT NULL DEFAULT 3,
  range_proc smallint(5) NOT NULL DEFAULT -1,
  rproc_chance smallint(5) NOT NULL DEFAULT 0,
  defensive_proc smallint(5) NOT NULL DEFAULT -1,
  dproc_chance smallint(5) NOT NULL DEFAULT 0,
  fail_recast int(11) unsigned NOT NULL DEFAULT 0,
  engaged_no_sp_recast_min int(11) unsigned NOT NULL DEFAULT 0,
  engaged_no_sp_recast_max int(11) unsigned NOT NULL DEFAULT 0,
  engaged_b_self_chance tinyint(3) unsigned NOT NULL DEFAULT 0,
  engaged_b_other_chance tinyint(3) unsigned NOT NULL DEFAULT 0,
  engaged_d_chance tinyint(3) unsigned NOT NULL DEFAULT 0,
  pursue_no_sp_recast_min int(11) unsigned NOT NULL DEFAULT 0,
  pursue_no_sp_recast_max int(11) unsigned NOT NULL DEFAULT 0,
  pursue_d_chance tinyint(3) unsigned NOT NULL DEFAULT 0,
  idle_no_sp_recast_min int(11) unsigned NOT NULL DEFAULT 0,
  idle_no_sp_recast_max int(11) unsigned NOT NULL DEFAULT 0,
  idle_b_chance tinyint(3) unsigned NOT NULL DEFAULT 0,
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

CREATE TABLE npc_spells_entries (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  npc_spells_id int(11) NOT NULL DEFAULT 0,
  spellid smallint(5) unsigned NOT NULL DEFAULT 0,
  type int(10) unsigned NOT NULL DEFAULT 0,
  minlevel tinyint(3) unsigned NOT NULL DEFAULT 0,
  maxlevel tinyint(3) unsigned NOT NULL DEFAULT 255,
  manacost smallint(5) NOT NULL DEFAULT -1,
  recast_delay int(11) NOT NULL DEFAULT -1,
  priority smallint(5) NOT NULL DEFAULT 0,
  resist_adjust int(11) DEFAULT NULL,
  min_hp smallint(5) DEFAULT 0,
  max_hp smallint(5) DEFAULT 0,
  PRIMARY KEY (id),
  UNIQUE KEY npc_spells_entries_spell (npc_spells_id, spellid)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------- spawns, path grids, zones

CREATE TABLE spawngroup (
  id int(11) NOT NULL AUTO_INCREMENT,
  name varchar(50) NOT NULL DEFAULT '',
  spawn_limit tinyint(4) NOT NULL DEFAULT 0,
  dist float NOT NULL DEFAULT 0,
  max_x float NOT NULL DEFAULT 0,
  min_x float NOT NULL DEFAULT 0,
  max_y float NOT NULL DEFAULT 0,
  min_y float NOT NULL DEFAULT 0,
  delay int(11) NOT NULL DEFAULT 45000,
  mindelay int(11) NOT NULL DEFAULT 15000,
  despawn tinyint(3) NOT NULL DEFAULT 0,
  despawn_timer int(11) NOT NULL DEFAULT 100,
  wp_spawns tinyint(1) unsigned NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  UNIQUE KEY spawngroup_name (name)
) ENGINE=InnoDB DEFAULT CHARSET=latin1;

CREATE TABLE spawnentry (
  spawngroupID int(11) NOT NULL DEFAULT 0,
  npcID int(11) NOT NULL DEFAULT 0,
  chance smallint(4) NOT NULL DEFAULT 0,
  condition_value_filter mediumint(9) NOT NULL DEFAULT 1,
  min_expansion tinyint(4) NOT NULL DEFAULT -1,
  max_expansion tinyint(4) NOT NULL DEFAULT -1,
  content_flags varchar(100) DEFAULT NULL,
  content_flags_disabled varchar(100) DEFAULT NULL,
  PRIMARY KEY (spawngroupID, npcID)
) ENGINE=InnoDB;

CREATE TABLE spawn2 (
  id int(11) NOT NULL AUTO_INCREMENT,
  spawngroupID int(11) NOT NULL DEFAULT 0,
  zone varchar(32) DEFAULT NULL,
  version smallint(5) NOT NULL DEFAULT 0,
  x float(14,6) NOT NULL DEFAULT 0.000000,
  y float(14,6) NOT NULL DEFAULT 0.000000,
  z float(14,6) NOT NULL DEFAULT 0.000000,
  heading float(14,6) NOT NULL DEFAULT 0.000000,
  respawntime int(11) NOT NULL DEFAULT 0,
  variance int(11) NOT NULL DEFAULT 0,
  pathgrid int(10) NOT NULL DEFAULT 0,
  path_when_zone_idle tinyint(1) NOT NULL DEFAULT 0,
  _condition mediumint(8) unsigned NOT NULL DEFAULT 0,
  cond_value mediumint(9) NOT NULL DEFAULT 1,
  enabled tinyint(3) unsigned NOT NULL DEFAULT 1,
  animation tinyint(3) unsigned NOT NULL DEFAULT 0,
  min_expansion tinyint(4) NOT NULL DEFAULT -1,
  max_expansion tinyint(4) NOT NULL DEFAULT -1,
  content_flags varchar(100) DEFAULT NULL,
  content_flags_disabled varchar(100) DEFAULT NULL,
  PRIMARY KEY (id),
  KEY spawn2_zone_version (zone, version),
  KEY spawn2_group (spawngroupID)
) ENGINE=InnoDB;

CREATE TABLE grid (
  id int(10) NOT NULL DEFAULT 0,
  zoneid int(10) NOT NULL DEFAULT 0,
  type int(10) NOT NULL DEFAULT 0,
  type2 int(10) NOT NULL DEFAULT 0,
  PRIMARY KEY (zoneid, id)
) ENGINE=InnoDB;

CREATE TABLE grid_entries (
  gridid int(10) NOT NULL DEFAULT 0,
  zoneid int(10) NOT NULL DEFAULT 0,
  number int(10) NOT NULL DEFAULT 0,
  x float NOT NULL DEFAULT 0,
  y float NOT NULL DEFAULT 0,
  z float NOT NULL DEFAULT 0,
  heading float NOT NULL DEFAULT 0,
  pause int(10) NOT NULL DEFAULT 0,
  centerpoint tinyint(4) NOT NULL DEFAULT 0,
  PRIMARY KEY (zoneid, gridid, number)
) ENGINE=InnoDB;

CREATE TABLE zone (
  id int(10) NOT NULL AUTO_INCREMENT,
  short_name varchar(32) DEFAULT NULL,
  long_name text NOT NULL,
  file_name varchar(16) DEFAULT NULL,
  map_file_name varchar(100) DEFAULT NULL,
  safe_x float NOT NULL DEFAULT 0,
  safe_y float NOT NULL DEFAULT 0,
  safe_z float NOT NULL DEFAULT 0,
  safe_heading float NOT NULL DEFAULT 0,
  graveyard_id float NOT NULL DEFAULT 0,
  min_level tinyint(3) unsigned NOT NULL DEFAULT 0,
  min_status tinyint(3) unsigned NOT NULL DEFAULT 0,
  zoneidnumber int(4) NOT NULL DEFAULT 0,
  version tinyint(3) unsigned NOT NULL DEFAULT 0,
  timezone int(5) NOT NULL DEFAULT 0,
  maxclients int(5) NOT NULL DEFAULT 0,
  ztype tinyint(3) NOT NULL DEFAULT 1,
  expansion tinyint(3) NOT NULL DEFAULT 0,
  peqzone tinyint(4) NOT NULL DEFAULT 1,
  note varchar(80) DEFAULT NULL,
  min_expansion tinyint(4) NOT NULL DEFAULT -1,
  max_expansion tinyint(4) NOT NULL DEFAULT -1,
  content_flags varchar(100) DEFAULT NULL,
  content_flags_disabled varchar(100) DEFAULT NULL,
  PRIMARY KEY (id),
  KEY zone_zoneidnumber (zoneidnumber),
  KEY zone_short_name (short_name)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------- server settings

CREATE TABLE variables (
  varname varchar(25) NOT NULL DEFAULT '',
  value text NOT NULL,
  information text NOT NULL,
  ts timestamp NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(),
  PRIMARY KEY (varname)
) ENGINE=InnoDB;

CREATE TABLE rule_values (
  ruleset_id tinyint(3) unsigned NOT NULL DEFAULT 0,
  rule_name varchar(64) NOT NULL DEFAULT '',
  rule_value varchar(30) NOT NULL DEFAULT '',
  notes text DEFAULT NULL,
  PRIMARY KEY (ruleset_id, rule_name),
  KEY rule_values_name (rule_name)
) ENGINE=InnoDB;

-- ---------------------------------------------------------------- account tables

CREATE TABLE account (
  id int(11) NOT NULL AUTO_INCREMENT,
  name varchar(30) NOT NULL DEFAULT '',
  charname varchar(64) NOT NULL DEFAULT '',
  sharedplat int(11) unsigned NOT NULL DEFAULT 0,
  password varchar(50) NOT NULL DEFAULT '',
  status int(5) NOT NULL DEFAULT 0,
  lsaccount_id int(11) unsigned DEFAULT NULL,
  gmspeed tinyint(3) unsigned NOT NULL DEFAULT 0,
  revoked tinyint(3) unsigned NOT NULL DEFAULT 0,
  karma int(5) unsigned NOT NULL DEFAULT 0,
  minilogin_ip varchar(32) NOT NULL DEFAULT '',
  hideme tinyint(4) NOT NULL DEFAULT 0,
  rulesflag tinyint(1) unsigned NOT NULL DEFAULT 0,
  suspendeduntil datetime DEFAULT NULL,
  time_creation int(10) unsigned NOT NULL DEFAULT 0,
  expansion tinyint(4) NOT NULL DEFAULT 0,
  ban_reason text DEFAULT NULL,
  suspend_reason text DEFAULT NULL,
  PRIMARY KEY (id),
  UNIQUE KEY account_name (name)
) ENGINE=InnoDB;

CREATE TABLE character_ (
  id int(11) NOT NULL AUTO_INCREMENT,
  account_id int(11) NOT NULL DEFAULT 0,
  name varchar(64) NOT NULL DEFAULT '',
  level int(11) unsigned NOT NULL DEFAULT 1,
  class tinyint(3) unsigned NOT NULL DEFAULT 1,
  race smallint(5) unsigned NOT NULL DEFAULT 1,
  zonename varchar(30) NOT NULL DEFAULT '',
  x float NOT NULL DEFAULT 0,
  y float NOT NULL DEFAULT 0,
  z float NOT NULL DEFAULT 0,
  heading float NOT NULL DEFAULT 0,
  profile text DEFAULT NULL,
  timelaston int(11) unsigned NOT NULL DEFAULT 0,
  lfg tinyint(1) unsigned NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  UNIQUE KEY character_name (name)
) ENGINE=InnoDB;

CREATE TABLE inventory (
  charid int(11) unsigned NOT NULL DEFAULT 0,
  slotid mediumint(7) unsigned NOT NULL DEFAULT 0,
  itemid int(11) unsigned DEFAULT 0,
  charges smallint(3) unsigned DEFAULT 0,
  color int(11) unsigned NOT NULL DEFAULT 0,
  augslot1 mediumint(7) unsigned NOT NULL DEFAULT 0,
  augslot2 mediumint(7) unsigned NOT NULL DEFAULT 0,
  augslot3 mediumint(7) unsigned NOT NULL DEFAULT 0,
  instnodrop tinyint(1) unsigned NOT NULL DEFAULT 0,
  custom_data text DEFAULT NULL,
  PRIMARY KEY (charid, slotid)
) ENGINE=InnoDB;

CREATE TABLE character_backup (
  id int(11) NOT NULL AUTO_INCREMENT,
  backupreason varchar(64) NOT NULL DEFAULT '',
  charid int(11) unsigned NOT NULL DEFAULT 0,
  account_id int(11) NOT NULL DEFAULT 0,
  name varchar(30) NOT NULL DEFAULT '',
  profile text DEFAULT NULL,
  level tinyint(3) unsigned NOT NULL DEFAULT 0,
  class tinyint(3) unsigned NOT NULL DEFAULT 0,
  zoneid smallint(5) unsigned NOT NULL DEFAULT 0,
  x float NOT NULL DEFAULT 0,
  y float NOT NULL DEFAULT 0,
  z float NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY character_backup_charid (charid)
) ENGINE=InnoDB;

CREATE TABLE faction_values (
  char_id int(4) NOT NULL DEFAULT 0,
  faction_id int(4) NOT NULL DEFAULT 0,
  current_value smallint(6) NOT NULL DEFAULT 0,
  temp tinyint(3) NOT NULL DEFAULT 0,
  PRIMARY KEY (char_id, faction_id)
) ENGINE=InnoDB;

CREATE TABLE guild_members (
  char_id int(11) NOT NULL DEFAULT 0,
  guild_id mediumint(8) unsigned NOT NULL DEFAULT 0,
  `rank` tinyint(3) unsigned NOT NULL DEFAULT 0,
  tribute_enable tinyint(3) unsigned NOT NULL DEFAULT 0,
  total_tribute int(10) unsigned NOT NULL DEFAULT 0,
  last_tribute int(10) unsigned NOT NULL DEFAULT 0,
  banker tinyint(3) unsigned NOT NULL DEFAULT 0,
  public_note text DEFAULT NULL,
  alt tinyint(3) unsigned NOT NULL DEFAULT 0,
  PRIMARY KEY (char_id)
) ENGINE=InnoDB;

CREATE TABLE guild_ranks (
  guild_id mediumint(8) unsigned NOT NULL DEFAULT 0,
  `rank` tinyint(3) unsigned NOT NULL DEFAULT 0,
  title varchar(128) NOT NULL DEFAULT '',
  can_hear tinyint(3) unsigned NOT NULL DEFAULT 0,
  can_speak tinyint(3) unsigned NOT NULL DEFAULT 0,
  can_invite tinyint(3) unsigned NOT NULL DEFAULT 0,
  can_remove tinyint(3) unsigned NOT NULL DEFAULT 0,
  can_promote tinyint(3) unsigned NOT NULL DEFAULT 0,
  can_demote tinyint(3) unsigned NOT NULL DEFAULT 0,
  can_motd tinyint(3) unsigned NOT NULL DEFAULT 0,
  can_warpeace tinyint(3) unsigned NOT NULL DEFAULT 0,
  PRIMARY KEY (guild_id, `rank`)
) ENGINE=InnoDB;

CREATE TABLE guild_relations (
  guild1 mediumint(8) unsigned NOT NULL DEFAULT 0,
  guild2 mediumint(8) unsigned NOT NULL DEFAULT 0,
  relation tinyint(4) NOT NULL DEFAULT 0,
  PRIMARY KEY (guild1, guild2)
) ENGINE=InnoDB;

CREATE TABLE guilds (
  id int(11) NOT NULL AUTO_INCREMENT,
  name varchar(32) NOT NULL DEFAULT '',
  leader int(11) NOT NULL DEFAULT 0,
  minstatus smallint(5) NOT NULL DEFAULT 0,
  motd text DEFAULT NULL,
  tribute int(10) unsigned NOT NULL DEFAULT 0,
  motd_setter varchar(64) NOT NULL DEFAULT '',
  channel varchar(128) NOT NULL DEFAULT '',
  url varchar(512) NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  UNIQUE KEY guilds_name (name)
) ENGINE=InnoDB;

CREATE TABLE petitions (
  dib int(10) unsigned NOT NULL AUTO_INCREMENT,
  petid int(10) unsigned NOT NULL DEFAULT 0,
  charname varchar(32) NOT NULL DEFAULT '',
  accountname varchar(32) NOT NULL DEFAULT '',
  lastgm varchar(32) NOT NULL DEFAULT '',
  petitiontext text DEFAULT NULL,
  gmtext text DEFAULT NULL,
  zone varchar(32) NOT NULL DEFAULT '',
  urgency int(11) NOT NULL DEFAULT 0,
  charclass int(11) NOT NULL DEFAULT 0,
  charrace int(11) NOT NULL DEFAULT 0,
  charlevel int(11) NOT NULL DEFAULT 0,
  checkouts int(11) NOT NULL DEFAULT 0,
  unavailables int(11) NOT NULL DEFAULT 0,
  ischeckedout tinyint(4) NOT NULL DEFAULT 0,
  senttime bigint(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (dib)
) ENGINE=InnoDB;

CREATE TABLE player_corpses (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  charid int(11) unsigned NOT NULL DEFAULT 0,
  charname varchar(64) NOT NULL DEFAULT '',
  zone_id smallint(5) NOT NULL DEFAULT 0,
  instance_id smallint(5) unsigned NOT NULL DEFAULT 0,
  x float NOT NULL DEFAULT 0,
  y float NOT NULL DEFAULT 0,
  z float NOT NULL DEFAULT 0,
  heading float NOT NULL DEFAULT 0,
  time_of_death datetime DEFAULT NULL,
  is_rezzed tinyint(3) unsigned NOT NULL DEFAULT 0,
  is_buried tinyint(3) NOT NULL DEFAULT 0,
  was_at_graveyard tinyint(3) NOT NULL DEFAULT 0,
  is_locked tinyint(11) NOT NULL DEFAULT 0,
  exp int(11) unsigned NOT NULL DEFAULT 0,
  gm_exp int(11) NOT NULL DEFAULT 0,
  killed_by int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (id),
  KEY player_corpses_charid (charid)
) ENGINE=InnoDB;

CREATE TABLE player_corpses_backup (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  charid int(11) unsigned NOT NULL DEFAULT 0,
  charname varchar(64) NOT NULL DEFAULT '',
  zone_id smallint(5) NOT NULL DEFAULT 0,
  instance_id smallint(5) unsigned NOT NULL DEFAULT 0,
  x float NOT NULL DEFAULT 0,
  y float NOT NULL DEFAULT 0,
  z float NOT NULL DEFAULT 0,
  heading float NOT NULL DEFAULT 0,
  time_of_death datetime DEFAULT NULL,
  is_rezzed tinyint(3) unsigned NOT NULL DEFAULT 0,
  is_buried tinyint(3) NOT NULL DEFAULT 0,
  was_at_graveyard tinyint(3) NOT NULL DEFAULT 0,
  is_locked tinyint(11) NOT NULL DEFAULT 0,
  exp int(11) unsigned NOT NULL DEFAULT 0,
  gm_exp int(11) NOT NULL DEFAULT 0,
  killed_by int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (id)
) ENGINE=InnoDB;

CREATE TABLE sharedbank (
  acctid int(11) unsigned NOT NULL DEFAULT 0,
  slotid mediumint(7) unsigned NOT NULL DEFAULT 0,
  itemid int(11) unsigned NOT NULL DEFAULT 0,
  charges smallint(3) unsigned NOT NULL DEFAULT 0,
  augslot1 mediumint(7) unsigned NOT NULL DEFAULT 0,
  augslot2 mediumint(7) unsigned NOT NULL DEFAULT 0,
  augslot3 mediumint(7) unsigned NOT NULL DEFAULT 0,
  custom_data text DEFAULT NULL,
  PRIMARY KEY (acctid, slotid)
) ENGINE=InnoDB;

CREATE TABLE zone_flags (
  charID int(11) NOT NULL DEFAULT 0,
  zoneID int(11) NOT NULL DEFAULT 0,
  PRIMARY KEY (charID, zoneID)
) ENGINE=InnoDB;
