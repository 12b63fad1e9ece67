#pragma once

#include "support/event_wait.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "ui/hourglass.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

// The demo yard on a fresh database, its web service the stand-in with the
// demo unit's registers, and the program's boxes answered by the test.
class RegisterWebTest : public StationWebTest {
protected:
    void SetUp() override
    {
        StationWebTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The probe costs its whole wait; a short one keeps the tests quick.
        dm->tmr_chkweb.setInterval(600);
    }
    void TearDown() override
    {
        restoreDefaultCursor();
        StationWebTest::TearDown();
    }

    // The public site closes every connection: the probe answers "off line".
    void goOffline()
    {
        standin().script(QStringLiteral("/"), nlohmann::json::array({{{"kind", "close"}}}), true);
    }

    // The bodies the web service received on a path, parsed in their order.
    std::vector<nlohmann::ordered_json> bodies(const QString& path)
    {
        std::vector<nlohmann::ordered_json> result;
        for (const nlohmann::json& r : standin().requests(path))
            result.push_back(nlohmann::ordered_json::parse(r["body"].get<std::string>()));
        return result;
    }

    // How many requests the web service received on its store endpoints.
    int storeRequests()
    {
        int n = 0;
        for (const nlohmann::json& r : standin().requests())
            n += QString::fromStdString(r["path"].get<std::string>()).startsWith(QStringLiteral("/ws/cad")) ? 1 : 0;
        return n;
    }

    // An editor opened on a record's document, as its list opens it: the
    // list builds the document, the editor loads it and shows.
    template <typename Editor, typename Lista>
    std::unique_ptr<Editor> editorFrom(bool (Lista::*constroi)(int), int id, int modo_tela = 0)
    {
        Lista lista;
        EXPECT_TRUE((lista.*constroi)(id)) << lista.txt_erro.toStdString();
        auto editor = std::make_unique<Editor>();
        editor->txt_json_reg = lista.txt_json_reg;
        editor->modo_tela = modo_tela;
        editor->load_info();
        editor->gravou = false;
        editor->show();
        return editor;
    }

    // Acts on the modal window of type W as soon as it is the active one. A
    // window opened from another modal one (the pick dialog, then the editor
    // its "new" opens) shows inside the event loop of the one before, so the
    // check repeats until it is there; a window that never comes fails the
    // test when the cap has passed.
    template <typename W>
    static void whenModal(std::function<void(W*)> acao)
    {
        auto* relogio = new QTimer(qApp); // freed with the application at the latest
        relogio->setInterval(1);
        const QDeadlineTimer prazo(kEventCapMs);
        QObject::connect(relogio, &QTimer::timeout, [relogio, prazo, acao] {
            W* janela = qobject_cast<W*>(QApplication::activeModalWidget());
            if (!janela && !prazo.hasExpired())
                return;
            relogio->stop();
            relogio->deleteLater();
            if (!janela) {
                ADD_FAILURE() << "no modal " << W::staticMetaObject.className();
                return;
            }
            acao(janela);
        });
        relogio->start();
    }

    RecordingPrompts prompts;
};
