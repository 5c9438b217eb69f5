"""The generator of tools/interface/, on small lists of its own, and the particle and event lists against the engine's
sources."""

import re
import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "interface"))

from generate import generate
from lists import ListError, read_interface


def generated(functions, errors="", keys="", particles="", events=""):
    """The generated files, by name, for one family with these rows, and error, key, particle and event lists."""
    with tempfile.TemporaryDirectory() as folder:
        lists, output = Path(folder, "lists"), Path(folder, "output")
        (lists / "functions").mkdir(parents=True)
        (lists / "functions" / "family.txt").write_text("= Family\n" + functions)
        (lists / "errors.txt").write_text("= Errors\n" + errors)
        (lists / "keys.txt").write_text("= Keys\n" + keys)
        (lists / "particles.txt").write_text("= Particles\n" + particles)
        (lists / "events.txt").write_text("= Events\n" + events)
        generate(lists, output)
        return {path.name: path.read_text() for path in output.rglob("*.*")}


class InterfaceTest(unittest.TestCase):
    def test_each_name_reaches_only_its_own_audience(self):
        files = generated(
            "var c_move(ENTITY* entity, VECTOR* relative, VECTOR* absolute, var mode) [alias MOVE_IT]\n  Doc.\n"
            "var WAIT(var frames)\n  Doc.\n"
            "var _var(float value) [export-only, alias FIXED]\n  Doc.\n"
            "var draw_quad(text name, VECTOR* position) [no-wdl]\n  Doc.\n"
            "var set_water(ENTITY* entity) [unlisted]\n  Doc.\n"
        )
        table, unlisted = files["function_table.cpp"].split("kUnlistedFunctions[] = {")
        rows = [line.strip() for line in table.splitlines() if line.startswith('    {"')]
        self.assertEqual(
            rows,
            [
                '{"c_move", Address(tesmar_c_move), 4, 0x69},',
                '{"draw_quad", Address(tesmar_draw_quad), 0, 0x0},',
                '{"FIXED", Address(tesmar__var), 1, 0x1},',
                '{"MOVE_IT", Address(tesmar_c_move), 4, 0x69},',
                '{"WAIT", Address(tesmar_WAIT), 1, 0x1},',
            ],
        )
        self.assertIn('{"set_water", Address(tesmar_set_water), 1, 0x1},', unlisted)
        names = ("c_move", "MOVE_IT", "WAIT", "_var", "draw_quad", "set_water")
        exported = [n for n in names if f" {n} =" in files["tesmar.def"]]
        self.assertEqual(exported, ["c_move", "_var", "draw_quad", "set_water"])
        self.assertEqual([n for n in names if f" {n}(" in files["engine_functions.h"]], ["c_move", "draw_quad", "set_water"])

    def test_the_reference_has_each_sections_text_and_each_errors_kind(self):
        reference = generated(
            "  Functions of the family.\nvar f()\n  Doc.\n",
            '1501 EmptyPointer DIBT "Empty pointer in %s"\n  Doc.\n'
            '355 StartupFailure DEA "Startup failure"\n  Doc.\n'
            '1513 Crash DEBT "Crash in %s"\n  Doc.\n'
            '210 OpenCd DECS "Can\'t open CD audio device"\n  Doc.\n',
        )["reference.md"]
        self.assertIn("### Family\n\nFunctions of the family.\n\n#### f\n", reference)
        for row in (
            "| 1501 | `Empty pointer in %s` | malfunction, Cancel ends the game | Doc. |",
            "| 355 | `Startup failure` | fatal error | Doc. |",
            "| 1513 | `Crash in %s` | error, Cancel ends the game | Doc. |",
            "| 210 | `Can't open CD audio device` | status line | Doc. |",
        ):
            self.assertIn(row, reference)

    def test_a_key_name_gives_the_engine_its_row_and_the_author_its_variable_and_event(self):
        files = generated("var f()\n  Doc.\n", keys="cuu = 72\n  Cursor up.\nw = 17\n")
        self.assertIn('TESMAR_KEY("cuu", 72)\nTESMAR_KEY("w", 17)\n', files["key_names.inc"])
        self.assertIn("extern var key_cuu, key_w;", files["engine_keys.h"])
        self.assertIn("extern EVENT_SLOT on_cuu, on_w;", files["engine_keys.h"])
        self.assertIn("| `key_cuu` | `on_cuu` | 72 | Cursor up. |", files["reference.md"])
        for keys, mistake in (("Up = 72\n", "keys.txt:2: expected a row such as: cuu = 72"),
                              ("w = 17\nw = 18\n", "keys.txt:3: w is already listed at")):
            with self.subTest(keys=keys), self.assertRaisesRegex(ListError, re.escape(mistake)):
                generated("var f()\n  Doc.\n", keys=keys)

    def test_a_particle_word_gets_a_row_that_says_who_has_it(self):
        words = "vel_x, vel_y [particle]\n  Velocity.\nalpha\n  Opacity.\nowner [quill]\n  Creator.\nMOVE\n  Moves.\n"
        reference = generated("var f()\n  Doc.\n", particles=words)["reference.md"]
        for row in ("| `vel_x`, `vel_y` | particle only | Velocity. |", "| `alpha` |  | Opacity. |",
                    "| `owner` | Quill only | Creator. |", "| `MOVE` |  | Moves. |"):
            self.assertIn(row, reference)
        for words, mistake in (("Move\n", "particles.txt:2: expected a row such as: vel_x, vel_y, vel_z"),
                               ("x [wdl]\n", "particles.txt:2: unknown attribute 'wdl'"),
                               ("x, y\ny\n", "particles.txt:3: y is already listed at")):
            with self.subTest(words=words), self.assertRaisesRegex(ListError, re.escape(mistake)):
                generated("var f()\n  Doc.\n", particles=words)

    def test_the_particle_list_names_the_words_of_the_field_table_and_the_quill_struct(self):
        words = read_interface(ROOT / "interface").particle_words
        fields = (ROOT / "src/world/entity/entity_fields.cpp").read_text()
        block = re.search(r"// The words of a particle\..*?\n\n", fields, re.S)[0]
        # The block also holds the entity's SKILL array, which must follow the particle's skill_ words.
        in_table = set(re.findall(r'(?:VarField|PointerField|FlagField)\("(\w+)"', block))
        only_particle = {name.upper() for word in words if word.particle_only for name in word.names}
        self.assertEqual(in_table, only_particle)
        records = (ROOT / "data/include/engine_records.h").read_text()
        struct = re.search(r"typedef struct PARTICLE \{(.*?)\} PARTICLE;", records, re.S)[1]
        declarations = re.findall(r"^\s*[\w*]+\s+([^;(]+);", struct, re.M)
        in_struct = {name.strip("* ").split("[")[0] for line in declarations for name in line.split(",")}
        fields_listed = {name for word in words if not word.flag for name in word.names}
        self.assertEqual({name for name in in_struct if not name.startswith("engine_")}, fields_listed)

    def test_an_event_slot_gets_a_row_with_its_arguments_and_who_names_it(self):
        slots = "on_level(percent)\n  Loading.\non_frame() [quill]\n  Frame.\non_join() [wdl]\n  Joined.\n"
        reference = generated("var f()\n  Doc.\n", events=slots)["reference.md"]
        for row in ("| `on_level(percent)` |  | Loading. |", "| `on_frame()` | Quill only | Frame. |",
                    "| `on_join()` | named in WDL only; in Quill a function called `on_join_event` fills it | Joined. |"):
            self.assertIn(row, reference)
        for slots, mistake in (("on_level\n  Doc.\n", "events.txt:2: expected a row such as: on_level(percent)"),
                               ("key_a()\n  Doc.\n", "events.txt:2: expected a row such as"),
                               ("on_load() [c]\n  Doc.\n", "events.txt:2: unknown attribute 'c'"),
                               ("on_load() [wdl, quill]\n  Doc.\n", "events.txt:2: a slot that both languages"),
                               ("on_load()\n", "events.txt:2: on_load has no documentation"),
                               ("on_load()\n  Doc.\nON_LOAD()\n  Doc.\n", "events.txt:4: expected a row such as"),
                               ("on_load()\n  Doc.\non_load(x)\n  Doc.\n", "events.txt:4: on_load is already listed")):
            with self.subTest(slots=slots), self.assertRaisesRegex(ListError, re.escape(mistake)):
                generated("var f()\n  Doc.\n", events=slots)

    def test_the_event_list_names_the_slots_of_the_engine_and_of_the_quill_header(self):
        listed = {slot.name: slot.language for slot in read_interface(ROOT / "interface").events}
        table = (ROOT / "src/script/events/event_slots.cpp").read_text()
        rows = re.findall(r'\{"(\w+)", &slots\.\w+(?:, SeenBy::k(\w+))?\}', table)
        self.assertEqual({name: None if seen_by in ("", "Both") else seen_by.lower() for name, seen_by in rows}, listed)
        header = (ROOT / "data/include/engine_inputs.h").read_text()
        declared = {name for line in re.findall(r"extern EVENT_SLOT ([^;]+);", header) for name in re.split(r",\s*", line)}
        buttons = re.compile(r"on_(mouse_(left|right|middle)|joy\d+|joy2_\d+)")
        in_quill = {name for name, language in listed.items() if language != "wdl"}
        self.assertEqual({name for name in declared if not buttons.fullmatch(name)}, in_quill)

    def test_a_mistake_is_reported_with_its_line(self):
        mistakes = {
            "bool done()\n  Doc.": "family.txt:2: unknown type 'bool'",
            "var f(var)\n  Doc.": "family.txt:2: 'var' is not a type followed by a name",
            "var f() [hidden]\n  Doc.": "family.txt:2: unknown attribute",
            "var f()": "family.txt:2: f has no documentation",
            "var f()\n  Doc.\nvar g() [alias F]\n  Doc.": "family.txt:4: F is already listed",
        }
        for rows, message in mistakes.items():
            with self.subTest(rows), self.assertRaisesRegex(ListError, message):
                generated(rows)


if __name__ == "__main__":
    unittest.main()
