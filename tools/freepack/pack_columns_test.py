"""The pack column list is well formed, and the native code names only pack columns it holds: the
tables and columns the pack check requires (tw/pack_tables.hpp, with agreeing types), the county
queries (tw/county_data.hpp, prepared against an empty pack of the list) and the guide's medians."""

import json
import os
import re
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_freepack as b  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PACK_TABLES = os.path.join(ROOT, "tw-core", "include", "tw", "pack_tables.hpp")
COMPOSE = os.path.join(ROOT, "tw-guides", "src", "compose.cpp")
COUNTY_QUERIES = os.path.join(ROOT, "app", "desktop", "include", "tw", "county_data.hpp")

# The SQLite types a column of each pack check rule may be written with.
RULE_TYPES = {"Any": {"TEXT", "REAL", "INTEGER"}, "Number": {"REAL", "INTEGER"},
              "Text": {"TEXT"}, "UniqueText": {"TEXT"}}


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def required_tables(text):
    """Table name -> [(column, rule)] from kRequiredTables and the column lists it names."""
    lists = {}
    for name, body in re.findall(r"inline constexpr PackColumn (k\w+)\[\] = \{(.*?)\};", text, re.S):
        lists[name] = [(col, rule or "Any")
                       for col, rule in re.findall(r'\{"(\w+)"(?:, (\w+))?', body)]
    tables = re.findall(r'\{"(\w+)", (?:true|false), pack_tables::(k\w+)\}', text)
    return {table: lists[k] for table, k in tables}


# What a column's line in the list may hold: a misspelt flag would be read as absent.
COLUMN_KEYS = {"name", "type", "unit", "free_pack_sources", "modelled", "from_modelled"}


def sql_statements(text):
    """Name -> text of each `inline constexpr const char* kName = "..." "...";`, literals joined."""
    out = {}
    for name, body in re.findall(r"inline constexpr const char\* (k\w+) =\s*(.*?);\n", text, re.S):
        parts = re.findall(r'"((?:[^"\\]|\\.)*)"', body)
        out[name] = "".join(parts).replace("\\n", "\n").replace("\\'", "'")
    return out


def empty_pack():
    """An in-memory database with every table and column of the list and nothing in them."""
    db = sqlite3.connect(":memory:")
    for table, columns in b.SCHEMA.items():
        db.execute(f"CREATE TABLE {table} ({', '.join(f'{c} {t}' for c, t in columns)})")
    return db


class PackColumns(unittest.TestCase):
    def test_each_column_line_holds_known_keys_and_at_most_one_flag(self):
        with open(b.PACK_COLUMNS_FILE, encoding="utf-8") as f:
            tables = json.load(f)["tables"]
        for table, columns in tables.items():
            for c in columns:
                where = f"{table}.{c['name']}"
                self.assertLessEqual(set(c), COLUMN_KEYS, where)
                flags = [k for k in ("modelled", "from_modelled") if k in c]
                self.assertTrue(all(c[k] is True for k in flags), where)
                self.assertLessEqual(len(flags), 1, where)

    def test_listed_sources_are_the_builds_and_it_cites_no_other(self):
        known = set(b.SOURCES) | {b.MODEL_ID, "us-atlas"}
        for column, ids in b.COLUMN_SOURCE_IDS.items():
            self.assertTrue(ids, column)
            self.assertLessEqual(set(ids), known, column)
        pack = b.Pack()
        pack.sources.append(("rucc-2023",))
        b.provide(pack, ["rucc"], "rucc-2023")
        self.assertEqual(pack.column_sources, {"rucc": ["rucc-2023"]})
        for column, source in (("rucc", "census-gazetteer-2025"), ("thow_status", b.MODEL_ID)):
            with self.subTest(column), self.assertRaisesRegex(ValueError, f"gives {column} no source"):
                b.provide(pack, [column], source)
        self.assertEqual(pack.column_sources, {"rucc": ["rucc-2023"]})

    def test_the_pack_check_requires_only_listed_columns_of_their_type(self):
        tables = required_tables(read(PACK_TABLES))
        self.assertEqual(len(tables), 11, "kRequiredTables read")
        for table, columns in tables.items():
            self.assertIn(table, b.SCHEMA, table)
            types = dict(b.SCHEMA[table])
            for column, rule in columns:
                self.assertIn(column, types, f"{table}.{column}")
                self.assertIn(types[column], RULE_TYPES[rule], f"{table}.{column} is {rule}")

    def test_the_county_queries_name_only_listed_tables_and_columns(self):
        statements = sql_statements(read(COUNTY_QUERIES))
        self.assertGreaterEqual(len(statements), 15, "county queries read")
        db = empty_pack()
        for name, text in statements.items():
            # The hazards count is an expression the metric query puts into its select list.
            query = f"SELECT fips, {text} FROM counties" if name == "kHazardsCount" else text
            with self.subTest(name):
                # Preparing the statement resolves every table and column it names.
                params = [int(n) for n in re.findall(r"\?(\d+)", query)]
                db.execute("EXPLAIN " + query, [None] * max(params, default=0))

    def test_the_guide_medians_are_county_columns(self):
        block = re.search(r"kMedianColumns\[\] = \{(.*?)\};", read(COMPOSE), re.S)
        medians = re.findall(r'"(\w+)"', block.group(1))
        self.assertEqual(len(medians), 14)
        counties = {c for c, _ in b.COUNTY_COLUMNS}
        self.assertEqual([m for m in medians if m not in counties], [])


if __name__ == "__main__":
    unittest.main()
