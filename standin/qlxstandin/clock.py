"""The times the stand-in stamps on what it stores: the yard's own, as a
Brazilian service keeps them (São Paulo), whatever zone the process runs in;
or, when a test has set it through the control channel, one fixed stamp (a
change that lands in a given second)."""

import datetime
import zoneinfo

YARD_ZONE = zoneinfo.ZoneInfo("America/Sao_Paulo")
STAMP_FORMAT = "%Y-%m-%d %H:%M:%S"

_fixed = None


def fix(stamp):
    """Every stamp from now on is stamp ("yyyy-mm-dd hh:nn:ss"); None follows the clock again."""
    global _fixed
    if stamp is not None:
        datetime.datetime.strptime(stamp, STAMP_FORMAT)
    _fixed = stamp


def fixed():
    return _fixed


def yard_now():
    """The time of now in the yard's zone, as the store's stamp columns hold it."""
    if _fixed is not None:
        return _fixed
    return datetime.datetime.now(YARD_ZONE).strftime(STAMP_FORMAT)
