#!/usr/bin/env python3
"""Writes the stage's bosses (templates/enemies/Boss10.json, Boss15.json) from the brute's template:
the same bone tree and drops, scaled up, much harder, as quick as the horde's walkers and runners
(they hunt the player down), with a boss component (the telegraphed
ground slam) and its warning ring, and a chest of coins and healing. Run from content/."""
import copy
import json

BOSSES = {
    # name: scale, hit points, push, contact damage, slam radius, slam damage, final boss, coins
    "Boss10": (2.6, 4000.0, 10800.0, 25.0, 4.5, 30.0, False, 150),
    "Boss15": (3.2, 8000.0, 12000.0, 30.0, 5.5, 40.0, True, 300),
}


def rename(node, old, new):
    if isinstance(node, dict):
        return {k: rename(v, old, new) for k, v in node.items()}
    if isinstance(node, list):
        return [rename(v, old, new) for v in node]
    if isinstance(node, str) and (node == old or node.startswith(old + "/")):
        return new + node[len(old):]
    return node


def main():
    with open("templates/enemies/Brute.json") as f:
        brute = json.load(f)
    for name, (scale, hp, push, contact, radius, slam, final, coins) in BOSSES.items():
        t = rename(copy.deepcopy(brute), "Brute", name)
        root = t["root"]
        root["name"] = name
        root["transform"]["localScale"] = [scale, scale, scale]
        by_type = {c["type"]: c for c in root["components"]}
        by_type["SkinnedMeshRenderer"]["fields"]["sharedMaterials"] = [{"asset": "materials/Boss.json"}]
        by_type["RigidBody"]["fields"]["mass"] = 12.0
        enemy = by_type["EnemyController"]["fields"]
        enemy["damage"] = contact
        enemy["speed"] = push
        enemy["awards"] = [
            {"award": {"asset": "loot/Coin.json"}, "count": coins},
            {"award": {"asset": "loot/Healing.json"}, "count": 600},
        ]
        by_type["HealthController"]["fields"].update({"MaxHP": hp, "currentHP": hp})
        root["components"].append({
            "type": "BossController",
            "fields": {
                "finalBoss": final,
                "slamRadius": radius,
                "slamDamage": slam,
                "health": {"object": name, "component": "HealthController"},
                "warningRing": {"object": name + "/WarningRing", "component": "Decal"},
            },
        })
        root.setdefault("children", []).append({
            "name": "WarningRing",
            "active": False,
            "components": [{
                "type": "Decal",
                "fields": {
                    "color": [1.0, 0.3, 0.05, 0.5],
                    "size": radius * 2,
                    "heightOffset": 0.06,
                    "texture": {"asset": "sprites/WarningRing.png"},
                },
            }],
        })
        with open(f"templates/enemies/{name}.json", "w") as f:
            json.dump(t, f, indent=1)
            f.write("\n")
    with open("materials/Boss.json", "w") as f:
        json.dump({"kind": "material", "name": "Boss", "colors": {"_Color": [0.45, 0.1, 0.35, 1.0]}}, f)
        f.write("\n")


if __name__ == "__main__":
    main()
