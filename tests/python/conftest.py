# The module under test is the one on PYTHONPATH: the build tree's or an installed one
# (tests/python/CMakeLists.txt runs both). Each run keeps its prepared records in a cache folder of
# its own.
import os

import pytest


@pytest.fixture(scope="session", autouse=True)
def own_cache_folder(tmp_path_factory):
    os.environ["XDG_CACHE_HOME"] = str(tmp_path_factory.mktemp("cache"))


@pytest.fixture(scope="session")
def data(own_cache_folder):
    import kelvora

    return kelvora.open()
