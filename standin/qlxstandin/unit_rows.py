"""Records a unit owns in the stand-in's store: one found by its id within
the unit, and the store of a register whose record is a name and a status
(the load classes, the services). The service gives every new record its id
and refuses a name another record of the unit has, whatever its case. The
table and column names come from the endpoint modules, never from a request."""

from .router import BadRequest

NOT_FOUND = 3
DUPLICATE = 4


def find(store, table, id_column, unit, record_id, missing):
    """The unit's record with this id; `missing` is the refusal's text."""
    rows = store.query('SELECT * FROM "%s" WHERE %s = ? AND id_unidade = ?' % (table, id_column), (record_id, unit))
    if not rows:
        raise BadRequest(missing, NOT_FOUND)
    return rows[0]


class NamedRegister:
    def __init__(self, table, id_column, name_column, unnamed, missing, duplicate):
        self.table = table
        self.id_column = id_column
        self.name_column = name_column
        self.unnamed = unnamed      # the refusal of an empty name
        self.missing = missing      # of an id the unit does not have
        self.duplicate = duplicate  # of a name another record has

    def find(self, store, unit, record_id):
        return find(store, self.table, self.id_column, unit, record_id, self.missing)

    def checked_name(self, body, name_key):
        """The sent name, trimmed, once it and the sent status pass."""
        name = body[name_key].strip()
        if not name:
            raise BadRequest(self.unnamed)
        if body["OP_STATUS"] not in (0, 1):
            raise BadRequest("Requisição inválida (OP_STATUS)")
        return name

    def save(self, store, unit, record_id, name, status):
        """Inside the caller's transaction: the record added (id 0) or
        updated; its row as stored."""
        same_name = store.query(
            'SELECT %s FROM "%s" WHERE id_unidade = ? AND lower(%s) = lower(?) AND %s <> ?'
            % (self.id_column, self.table, self.name_column, self.id_column), (unit, name, record_id))
        if same_name:
            raise BadRequest(self.duplicate, DUPLICATE)
        if record_id == 0:
            record_id, _ = store.execute(
                'INSERT INTO "%s" (id_unidade, %s, op_status) VALUES (?, ?, ?)' % (self.table, self.name_column),
                (unit, name, status))
        else:
            self.find(store, unit, record_id)
            store.execute('UPDATE "%s" SET %s = ?, op_status = ?, dt_update = yard_now() WHERE %s = ?'
                          % (self.table, self.name_column, self.id_column), (name, status, record_id))
        return self.find(store, unit, record_id)
