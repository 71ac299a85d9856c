<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Russian catalogue of the studio. Each subsystem adds the keys it shows. -->
<TS version="2.1" language="ru_RU">
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Couldn&apos;t open file %s</source>
        <translation>Не удалось открыть файл %s</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ОШИБКА</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#AppNameRu</source>
        <translation>Ревидовуз Студия</translation>
    </message>
    <message>
        <source>#AppNameWorld</source>
        <translation>Revidovuz Studio</translation>
    </message>
    <message>
        <source>#CantAccessPath</source>
        <translation>Нет доступа к пути %1</translation>
    </message>
    <message>
        <source>#ClearLocksIfMistake</source>
        <translation>Если файл никем не используется, удалите рядом с ним файл с расширением .lock и повторите попытку.</translation>
    </message>
    <message>
        <source>#CopyrightRu</source>
        <translation>© %1 Ревидовуз. Все права защищены.</translation>
    </message>
    <message>
        <source>#CopyrightWorld</source>
        <translation>© %1 Revidovuz. All rights reserved.</translation>
    </message>
    <message>
        <source>#FileHasBeenLocked</source>
        <translation>Файл %1 открыт другой программой:</translation>
    </message>
    <message>
        <source>#FileMightBeLocked</source>
        <translation>Файл %1, возможно, открыт другой программой.</translation>
    </message>
    <message>
        <source>#FolderNotAvailable</source>
        <translation>Папка %1 недоступна.</translation>
    </message>
    <message>
        <source>#NotEnoughtDiscSpace</source>
        <translation>На диске %1 недостаточно места. Требуется не менее %2 ГБ свободного места.</translation>
    </message>
    <message>
        <source>#Version</source>
        <translation>Версия %1</translation>
    </message>
    <message>
        <source>#VersionIsUpToDate</source>
        <translation>У вас установлена последняя версия программы.</translation>
    </message>
    <message>
        <source>#NewVersionIsAvailable</source>
        <translation>Доступна новая версия программы. Загрузить её?</translation>
    </message>
    <message>
        <source>#DownloadProblem</source>
        <translation>Не удалось загрузить новую версию. Попробуйте позже.</translation>
    </message>
    <message>
        <source>#ConnectionProblem</source>
        <translation>Нет соединения с сервером. Проверьте подключение к интернету.</translation>
    </message>
    <message>
        <source>#ProxyConnectionError</source>
        <translation>Не удаётся подключиться через прокси-сервер. Проверьте настройки прокси.</translation>
    </message>
    <message>
        <source>The new version has been downloaded to %1. Close the program and run it from there to install it.</source>
        <translation>Новая версия загружена в %1. Закройте программу и запустите установщик оттуда.</translation>
    </message>
</context>
<context>
    <name>TranslatorStatus</name>
    <message>
        <source>Canceled by user</source>
        <translation>Отменено пользователем</translation>
    </message>
    <message>
        <source>Processing</source>
        <translation>Обработка</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Обработка...</translation>
    </message>
</context>
<context>
    <name>VexaPhrases</name>
    <message>
        <source>#Calculating</source>
        <translation>Вычисление</translation>
    </message>
    <message>
        <source>#Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>#Checking</source>
        <translation>Проверка</translation>
    </message>
    <message>
        <source>#Completed</source>
        <translation>Выполнено</translation>
    </message>
    <message>
        <source>#Connecting</source>
        <translation>Соединение</translation>
    </message>
    <message>
        <source>#Done</source>
        <translation>Выполнено</translation>
    </message>
    <message>
        <source>#Downloading</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>#Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>#Exporting</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>#Importing</source>
        <translation>Импорт</translation>
    </message>
    <message>
        <source>#Loading</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>#Opening</source>
        <translation>Открытие</translation>
    </message>
    <message>
        <source>#Packing</source>
        <translation>Паковка</translation>
    </message>
    <message>
        <source>#PleaseWait</source>
        <translation>Пожалуйста, подождите</translation>
    </message>
    <message>
        <source>#Preparation</source>
        <translation>Подготовка</translation>
    </message>
    <message>
        <source>#Processing</source>
        <translation>Обработка</translation>
    </message>
    <message>
        <source>#Reconstruction</source>
        <translation>Реконструкция</translation>
    </message>
    <message>
        <source>#Recording</source>
        <translation>Запись</translation>
    </message>
    <message>
        <source>#Remaining</source>
        <translation>Осталось</translation>
    </message>
    <message>
        <source>#Remeshing</source>
        <translation>Перестроение сетки</translation>
    </message>
    <message>
        <source>#RemovingBG</source>
        <translation>Удаление фона</translation>
    </message>
    <message>
        <source>#Saving</source>
        <translation>Сохранение</translation>
    </message>
    <message>
        <source>#Texturing</source>
        <translation>Текстурирование</translation>
    </message>
    <message>
        <source>#Uploading</source>
        <translation>Загрузка</translation>
    </message>
    <message>
        <source>#Waiting</source>
        <translation>Ожидание</translation>
    </message>
    <message>
        <source>#Warning</source>
        <translation>Предупреждение</translation>
    </message>
</context>
<context>
    <name>DownloadNewVersion</name>
    <message>
        <source>#DownloadingNewVersion</source>
        <translation>Загрузка новой версии…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
</TS>
