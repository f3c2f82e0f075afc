"""Items to try the item finder and the stat sheet: strong daggers (hp above 200, for the extra filter
"and HP>200"), a bag and a scroll, so each layout of the sheet has an example."""


def add(emit, demo):
    first = max(r["id"] for r in demo.items) + 1
    spells = [s[0] for s in getattr(demo, "spells", [])] or [1]
    cols = ["id", "Name", "itemtype", "itemclass", "classes", "races", "slots", "deity", "magic", "nodrop",
            "loregroup", "weight", "size", "price", "damage", "delay", "hp", "mana", "astr", "adex", "ac",
            "proceffect", "proclevel", "clickeffect", "clicklevel", "worneffect", "focuseffect", "scrolleffect",
            "bagsize", "bagslots", "bagwr", "reqlevel", "idfile", "icon"]
    rows = []

    def item(name, **kw):
        row = {"Name": name, "itemtype": 11, "itemclass": 0, "classes": 65535, "races": 65535, "slots": 0,
               "deity": 0, "magic": 1, "nodrop": 1, "loregroup": 0, "weight": 10, "size": 1, "price": 500,
               "damage": 0, "delay": 0, "hp": 0, "mana": 0, "astr": 0, "adex": 0, "ac": 0, "proceffect": -1,
               "proclevel": 0, "clickeffect": -1, "clicklevel": 0, "worneffect": -1, "focuseffect": -1,
               "scrolleffect": -1, "bagsize": 0, "bagslots": 0, "bagwr": 0, "reqlevel": 0, "idfile": "IT1",
               "icon": 592}
        row.update(kw)
        row["id"] = first + len(rows)
        rows.append([row[c] for c in cols])

    for i, (name, hp) in enumerate((("Dagger of the Vital Spark", 210), ("Bloodthirst Dagger", 250),
                                    ("Heartwood Dagger", 320), ("Dagger of Endless Vigor", 400))):
        item(name, itemtype=2, slots=24576, damage=6 + i, delay=20, hp=hp, mana=hp // 4, adex=5 + i, astr=3,
             proceffect=spells[i % len(spells)], proclevel=10 * i, reqlevel=30 + i * 5, price=25000 + i * 5000,
             loregroup=-1 if i == 3 else 0, idfile="IT37")
    item("Shimmering Mantle of Health", itemtype=10, slots=256, ac=12, hp=230, mana=120,
         worneffect=spells[-1], price=48000)
    item("Adventurer's Travel Bag", itemclass=1, itemtype=0, bagsize=3, bagslots=10, bagwr=25, weight=20,
         size=2, magic=0, price=3000)
    item("Spell: Minor Mending", itemtype=20, clickeffect=spells[0], clicklevel=1, weight=1, size=0, magic=0,
         price=150, loregroup=5)
    emit("items", cols, rows)
