#pragma once

#include <vector>

// The kinds of data of the day download: which reply member goes to which
// table, what each position of a row holds and which child lists a row owns.
// Table and column names in statements come from here only, never from the
// reply: a member of the reply merely picks one of these entries.

enum class Valor {
    Inteiro,           // integer
    InteiroTexto,      // an integer sent as text ("read as text" columns)
    InteiroTextoNulo,  // an integer written as text, trimmed, Null when blank
    Texto,             // text as sent
    TextoNulo,         // text, Null when blank
    TextoAparadoNulo,  // text trimmed, Null when blank
    DataHora,          // "yyyy-mm-dd hh:nn:ss"
    DataHoraNula,      // the same, Null when blank
    Data,              // "yyyy-mm-dd"
    DataNula,          // the same, Null when blank
    Hora,              // "hh:nn:ss"
    Decimal,           // "." (or ",") decimals
    Participacao,      // a decimal share of a load, from 0 to 1
};

struct Coluna {
    int posicao;
    const char* nome;
    Valor valor;
};

// A fixed value written into every child row (COLAB_ESPEC_OPER.OP_IS2DEL).
struct ColunaFixa {
    const char* nome;
    int valor;
};

enum class ChaveFilho {
    Posicao0, // the child's key is its position 0
    ParTexto, // position 0 is "key;value", two integers (user permissions)
};

struct TipoFilho {
    const char* membro; // the child list's member in the children object
    const char* tabela;
    const char* chave;
    std::vector<Coluna> colunas; // the parent key column is added by the store
    std::vector<ColunaFixa> fixas = {};
    ChaveFilho chaveFilho = ChaveFilho::Posicao0;
};

enum class Especial {
    Nenhum,
    Colaborador,  // the user link COLAB_USUARIO after the row
    ParametroUni, // the parameter's file from the file server
    Movimento,    // the movement merge
    Usuario,      // the password kept as its hash
};

struct TipoDado {
    const char* membro; // reply member
    const char* tabela;
    const char* chave;  // key column
    int posicaoChave;   // where the key is in the row
    std::vector<Coluna> colunas;
    int comprimentoComFilhos = 0; // the row length that carries the children object (last position)
    const char* colunaPai = nullptr; // the children's column holding the parent key
    std::vector<TipoFilho> filhos = {};
    int contador = 0; // the summary counter
    Especial especial = Especial::Nenhum;
};

// The 25 kinds in the order a download stores them.
const std::vector<TipoDado>& catalogoDownload();

// The kind of a reply member; nullptr for a member that is not in the catalogue.
const TipoDado* tipoDoMembro(const char* membro);
