# The Python module over the default data: codes, keywords, addresses, errors and threads.
import concurrent.futures
import gc
import os
import shutil
import subprocess

import kelvora
import pytest

RECORD_FIELDS = {"code", "prefecture", "city", "town", "prefecture_reading", "city_reading",
                 "town_reading", "office", "address"}
ANSWER_FIELDS = RECORD_FIELDS | {"version", "input", "level", "rest", "reason", "former_name",
                                 "candidates"}


def test_default_data_is_the_installed_programs(data):
    # KELVORA_TEST_DEFAULT_DATA names the data file beside the programs of the layout under test.
    assert os.path.samefile(data.path, os.environ["KELVORA_TEST_DEFAULT_DATA"])
    assert kelvora.open().match_address("東京都新宿区西新宿2-8-1").code == "160-0023"


@pytest.mark.parametrize("code", ["1600023", "160-0023"])
def test_lookup_code_gives_the_records_of_the_code(data, code):
    [record] = data.lookup_code(code)
    assert record.to_dict() == {
        "version": 1, "code": "160-0023", "prefecture": "東京都", "city": "新宿区",
        "town": "西新宿", "prefecture_reading": "トウキョウト", "city_reading": "シンジュクク",
        "town_reading": "ニシシンジュク", "office": "", "address": "東京都新宿区西新宿"}


def test_an_office_record_gives_its_name_apart_from_the_address(data):
    [record] = data.lookup_code("1638001")
    assert (record.office, record.address) == ("東京都庁", "東京都新宿区西新宿２丁目８－１")


@pytest.mark.parametrize("code", ["160002", "16000234", "160-002a", "１６０００２３", ""])
def test_lookup_code_refuses_what_is_no_code(data, code):
    with pytest.raises(ValueError, match="a postal code is seven digits"):
        data.lookup_code(code)


def test_lookup_code_of_no_record_is_empty(data):
    assert data.lookup_code("0000001") == []


def test_search_finds_what_kelvora_cli_search_finds(data):
    found = data.search("千代田 丸の内")
    listed = subprocess.run([os.environ["KELVORA_TEST_CLI"], "search", "--data", data.path,
                             "千代田", "丸の内"], capture_output=True, text=True, check=True)
    assert [record.code for record in found] == [line[:8] for line in listed.stdout.splitlines()]
    assert found and all(record.city == "千代田区" for record in found)


def test_search_by_reading_adds_the_places_that_read_as_the_keyword(data):
    as_written = [record.code for record in data.search("ちよだ")]
    by_reading = [record.code for record in data.search("ちよだ", reading=True)]
    assert "100-0001" not in as_written and "100-0001" in by_reading
    assert set(as_written) < set(by_reading)


def test_search_refuses_an_empty_keyword_with_the_command_lines_message(data):
    with pytest.raises(ValueError, match="/ no keyword given"):
        data.search("")


def test_an_address_that_does_not_decide_gives_its_candidates(data):
    answer = data.match_address("北海道札幌市中央区大通西")
    assert (answer.code, answer.level, answer.reason) == ("", "town", "undecided")
    assert [candidate.code for candidate in answer.candidates] == ["060-0042", "064-0820"]
    assert all(candidate.town == "大通西" for candidate in answer.candidates)
    as_dict = answer.to_dict()
    assert set(as_dict) == ANSWER_FIELDS
    assert [set(candidate) for candidate in as_dict["candidates"]] == [RECORD_FIELDS] * 2


@pytest.mark.parametrize("address, code, level, rest, reason", [
    ("東京都新宿区西新宿2-8-1", "160-0023", "town", "2-8-1", ""),
    ("東京都千代田区", "100-0000", "city", "", ""),
    ("東京都", "", "prefecture", "", "no_city"),
    ("どこでもない", "", "none", "どこでもない", "no_prefecture"),
])
def test_match_address_answers_with_the_contracts_fields(data, address, code, level, rest, reason):
    answer = data.match_address(address)
    assert (answer.input, answer.code, answer.level, answer.rest, answer.reason) == (
        address, code, level, rest, reason)
    assert answer.to_dict()["code"] == code


def test_match_addresses_answers_each_in_order_from_any_iterable(data):
    # More addresses than the batch matches at a time.
    addresses = ["東京都新宿区西新宿2-8-1", "北海道札幌市中央区大通西", "東京都千代田区千代田1-1"]
    answers = data.match_addresses(address for address in addresses * 400)
    assert [answer.to_dict() for answer in answers] == [
        data.match_address(address).to_dict() for address in addresses] * 400


def test_answers_outlive_their_handle():
    [answer] = kelvora.open().match_addresses(["北海道札幌市中央区大通西"])
    gc.collect()
    assert (answer.input, answer.candidates[1].city, answer.candidates[1].town_reading) == (
        "北海道札幌市中央区大通西", "札幌市中央区", "オオドオリニシ")


def test_match_addresses_refuses_what_is_no_text(data):
    with pytest.raises(TypeError, match="an address is a str, not int"):
        data.match_addresses(["東京都", 1])


def test_one_handle_serves_several_threads(data):
    # Towns of many cities, each thread in its own order.
    towns = [record.prefecture + record.city + record.town for record in data.search("町")]
    addresses = towns[::20]
    expected = [answer.to_dict() for answer in data.match_addresses(addresses)]
    codes = [record.to_dict() for record in data.lookup_code("1000001")]
    fresh = kelvora.open()  # whose matcher has yet to prepare the cities the addresses name
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        starts = [len(addresses) * quarter // 4 for quarter in range(4)]
        batches = [pool.submit(fresh.match_addresses, addresses[start:] + addresses[:start])
                   for start in starts]
        lookups = [pool.submit(fresh.lookup_code, "1000001") for _ in range(20)]
        for batch, start in zip(batches, starts):
            answers = [answer.to_dict() for answer in batch.result()]
            assert answers == expected[start:] + expected[:start]
        for lookup in lookups:
            assert [record.to_dict() for record in lookup.result()] == codes


def command_line_error(data_file):
    """What kelvora-cli address says of the data file, without its "kelvora-cli address: "."""
    run = subprocess.run([os.environ["KELVORA_TEST_CLI"], "address", "--data", str(data_file),
                          "東京都"], capture_output=True, text=True)
    assert run.returncode == 2
    return run.stderr.removeprefix("kelvora-cli address: ").rstrip("\n")


def test_a_missing_data_file_is_the_command_lines_error(tmp_path):
    missing = tmp_path / "none.CSV"
    with pytest.raises(kelvora.Error) as raised:
        kelvora.open(missing)
    assert str(raised.value) == command_line_error(missing)
    assert "/ no data file: " + str(missing) in str(raised.value)


def test_a_data_file_without_its_index_is_the_command_lines_error(data, tmp_path):
    alone = tmp_path / "qlKEN_ALL.CSV"
    shutil.copyfile(data.path, alone)
    with pytest.raises(kelvora.Error) as raised:
        kelvora.open(str(alone))
    assert str(raised.value) == command_line_error(alone)
    assert "/ no address index: prepare the data" in str(raised.value)


def test_a_damaged_index_is_the_command_lines_error(data, tmp_path):
    copy = tmp_path / "qlKEN_ALL.CSV"
    shutil.copyfile(data.path, copy)
    index = os.path.splitext(data.path)[0] + ".index.tsv"
    with open(index, encoding="utf-8") as source:
        lines = source.readlines()
    lines[2] = "x\t" + lines[2].split("\t", 1)[1]
    (tmp_path / "qlKEN_ALL.index.tsv").write_text("".join(lines), encoding="utf-8")
    with pytest.raises(kelvora.Error) as raised:
        kelvora.open(copy)
    assert str(raised.value) == command_line_error(copy)
    assert str(tmp_path / "qlKEN_ALL.index.tsv") + ", line " in str(raised.value)


def test_the_type_stub_names_what_the_module_has():
    import ast
    import pathlib

    [stubs] = [pathlib.Path(folder) / "kelvora-stubs" / "__init__.pyi"
               for folder in os.environ["PYTHONPATH"].split(os.pathsep)
               if (pathlib.Path(folder) / "kelvora-stubs").is_dir()]
    tree = ast.parse(stubs.read_text(encoding="utf-8"))
    classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}
    shared = {item.name for item in classes.pop("_RecordFields").body
              if isinstance(item, ast.FunctionDef)}
    named = {node.name for node in tree.body if isinstance(node, ast.FunctionDef)} | set(classes)
    named |= {node.target.id for node in tree.body if isinstance(node, ast.AnnAssign)}
    assert named == {name for name in dir(kelvora) if not name.startswith("_")}
    for name, node in classes.items():
        members = {item.name for item in node.body if isinstance(item, ast.FunctionDef)}
        if any(isinstance(base, ast.Name) and base.id == "_RecordFields" for base in node.bases):
            members |= shared
        public = {member for member in dir(getattr(kelvora, name)) if not member.startswith("_")}
        assert members == public - set(dir(Exception)), name
