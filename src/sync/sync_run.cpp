/*
 * Supplies the default window-side behaviour of a run's host and the summary texts of its
 * counters. The base askUpdateVersion puts the outdated-version question to the user with the
 * normal pointer, and pauseAfterStep blocks the calling thread between steps. kCounterTexts pairs
 * each position of SyncRun::contadores_sync with its plural and singular line.
 */
#include "sync/sync_run.h"
#include "core/timings.h"

#include "core/prompts.h"
#include "ui/hourglass.h"

#include <QThread>

bool SyncHost::askUpdateVersion()
{
    // The question stops the run: the user gets the normal pointer over it.
    HourglassPause semAmpulheta;
    // The warning's answer is the result as it stands: true means the user chose to update now.
    // The message breaks its lines with bare carriage returns, as the run's log does.
    return prompts().askWarning(
        QStringLiteral("ERRO AO ATUALIZAR"), QStringLiteral("Versão desatualizada"),
        QStringLiteral(
            "Existe uma nova versão deste sistema disponível.\rNão será possível sincronizar os dados até que "
            "a nova versão seja instalada.\r\rDeseja processar a atualização de versão agora?"));
}

void SyncHost::pauseAfterStep()
{
    // A plain sleep: the calling thread, and any event loop it runs, stands still for the
    // configured milliseconds.
    QThread::msleep(timings().syncStepPauseMs);
}

// Entry i describes contadores_sync[i], plural first and singular second as CounterText orders
// them; each text begins with a space, ready to follow a number.
const std::array<CounterText, kSyncCounters> kCounterTexts = {{
    {" usuários atualizados", " usuário atualizado"},
    {" estados atualizados", " estado atualizado"},
    {" cidades atualizadas", " cidade atualizada"},
    {" clientes atualizados", " cliente atualizado"},
    {" configurações da unidade atualizadas", " configuração da unidade atualizada"},
    {" configurações de usuário atualizadas", " configuração de usuário atualizada"},
    {" Divisões atualizadas", " Divisão atualizada"},
    {" Tabelas de preço atualizadas", " Tabela de preço atualizada"},
    {" Produtos/serviços atualizados", " Produto/serviço atualizado"},
    {" Grupos de classificação atualizados", " Grupo de classificação atualizado"},
    {" Classificações atualizados", " Classificação atualizada"},
    {" Classificações cliente atualizadas", " Classificação de cliente atualizada"},
    {" Especialidades atualizadas", " Especialidade atualizada"},
    {" Colaboradores atualizados", " Colaborador atualizado"},
    {" Contas contábeis atualizadas", " Conta contábil atualizada"},
    {" Centros de custos atualizados", " Centro de custo atualizado"},
    {" Contas bancárias atualizadas", " Conta bancária atualizada"},
    {" Agendamentos atualizados", " Agendamento atualizado"},
    {" Classificações de cargas atualizadas", " Classificação de cargas atualizada"},
    {" Serviços (carga) atualizados", " Serviço (carga) atualizado"},
    {" Marcas de veículo atualizadas", " Marca de veículo atualizada"},
    {" Modelos de veículo atualizados", " Modelo de veículo atualizado"},
    {" Veículos atualizados", " Veículo atualizado"},
    {" Movimentos atualizados", " Movimento atualizado"},
    {" Grupos de preços atualizados", " Grupo de preço atualizado"},
}};
