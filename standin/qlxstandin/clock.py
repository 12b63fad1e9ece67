"""The times the stand-in stamps on what it stores: the yard's own, as a
Brazilian service keeps them (São Paulo), whatever zone the process runs in."""

import datetime
import zoneinfo

YARD_ZONE = zoneinfo.ZoneInfo("America/Sao_Paulo")
STAMP_FORMAT = "%Y-%m-%d %H:%M:%S"


def yard_now():
    """The time of now in the yard's zone, as the store's stamp columns hold it."""
    return datetime.datetime.now(YARD_ZONE).strftime(STAMP_FORMAT)
