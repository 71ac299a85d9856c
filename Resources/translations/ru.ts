<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Russian catalogue of the studio. Each subsystem adds the keys it shows. -->
<TS version="2.1" language="ru_RU">
<context>
    <name>ProgressPlate</name>
    <message>
        <source>Processing</source>
        <translation>Обработка</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>выполнено</translation>
    </message>
    <message>
        <source>#OrbSessionLoadingProgress</source>
        <translation>Загрузка сеанса</translation>
    </message>
    <message>
        <source>#OrbSessionSavingProgress</source>
        <translation>Сохранение сеанса</translation>
    </message>
    <message>
        <source>#VideoLoopDetection</source>
        <translation>Поиск одного оборота в видео</translation>
    </message>
    <message>
        <source>Form</source>
        <translation>Обработка</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Rebuild</source>
        <translation>Перестроить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>Abort</source>
        <translation>Прервать</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>no</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Перезаписать</translation>
    </message>
    <message>
        <source>Rename SKU</source>
        <translation>Изменить артикул</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Remeshing</source>
        <translation>Перестроение сетки</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Couldn&apos;t complete remeshing: option is valid only for 2-manifold meshes</source>
        <translation>Не удалось перестроить сетку: это возможно только для моделей без неманифолдных элементов</translation>
    </message>
    <message>
        <source>Couldn&apos;t complete remeshing of the mesh</source>
        <translation>Не удалось перестроить сетку модели</translation>
    </message>
    <message>
        <source>Couldn&apos;t complete remeshing: unknown error</source>
        <translation>Не удалось перестроить сетку: неизвестная ошибка</translation>
    </message>
    <message>
        <source>Couldn't compress wrl file.</source>
        <translation>Не удалось сжать файл wrl.</translation>
    </message>
    <message>
        <source>#NotPrintableModel</source>
        <translation>Модель нельзя напечатать на 3D-принтере.</translation>
    </message>
    <message>
        <source>StartListen: Device not opened</source>
        <translation>StartListen: устройство не открыто</translation>
    </message>
    <message>
        <source>EndListen: Device not opened</source>
        <translation>EndListen: устройство не открыто</translation>
    </message>
    <message>
        <source>Couldn't create RAW device from %s, should &gt;0 frames</source>
        <translation>Не удалось создать RAW-устройство из %s: нужен хотя бы один кадр</translation>
    </message>
    <message>
        <source>Couldn't open file %s</source>
        <translation>Не удалось открыть файл %s</translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation>ОШИБКА</translation>
    </message>
    <message>
        <source>Warning: librealsense had some problems with camera initialization. All distortion coefficients 2D-&gt;3D are 0</source>
        <translation>Предупреждение: librealsense не смогла полностью инициализировать камеру. Все коэффициенты дисторсии 2D-&gt;3D равны 0</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
    <message>
        <source>Import error</source>
        <translation>Ошибка импорта</translation>
    </message>
    <message>
        <source>No atlas with index %d</source>
        <translation>Нет атласа с индексом %d</translation>
    </message>
    <message>
        <source>Error. Failed to create an atlas</source>
        <translation>Ошибка. Не удалось создать атлас</translation>
    </message>
    <message>
        <source>#OrbSessionNotEnoughMemoryForAllocation</source>
        <translation>Недостаточно видеопамяти, чтобы загрузить этот скан.</translation>
    </message>
    <message>
        <source>Couldn't find background composition</source>
        <translation>Не найдена фоновая композиция</translation>
    </message>
    <message>
        <source>Couldn't find composition</source>
        <translation>Не найдена композиция</translation>
    </message>
    <message>
        <source>Depth data in back shot is not found</source>
        <translation>В фоновом снимке нет данных глубины</translation>
    </message>
    <message>
        <source>Depth is out of Z range</source>
        <translation>Глубина вне допустимого диапазона Z</translation>
    </message>
    <message>
        <source>Flat regions to generate a plane was not found in backshot</source>
        <translation>В фоновом снимке не найдены плоские области для построения плоскости</translation>
    </message>
    <message>
        <source>Only grayscale CV_8U type source images allowed in function PaintFreeZones</source>
        <translation>Функция PaintFreeZones принимает только полутоновые изображения типа CV_8U</translation>
    </message>
    <message>
        <source>KernelDepth can't be greater than Depth: %d &lt;= %d</source>
        <translation>KernelDepth не может быть больше Depth: %d &lt;= %d</translation>
    </message>
    <message>
        <source>No oriented points to build a surface from</source>
        <translation>Нет ориентированных точек для построения поверхности</translation>
    </message>
    <message>
        <source>The surface reconstruction failed: %s</source>
        <translation>Реконструкция поверхности не удалась: %s</translation>
    </message>
    <message>
        <source>The surface reconstruction failed</source>
        <translation>Реконструкция поверхности не удалась</translation>
    </message>
    <message>
        <source>Not enough memory for the surface reconstruction</source>
        <translation>Недостаточно памяти для реконструкции поверхности</translation>
    </message>
    <message>
        <source>Couldn't read version</source>
        <translation>Не удалось прочитать версию</translation>
    </message>
    <message>
        <source>Wrong file version: %d</source>
        <translation>Неверная версия файла: %d</translation>
    </message>
    <message>
        <source>Can't read %d frame in %s device</source>
        <translation>Не удалось прочитать кадр %d устройства %s</translation>
    </message>
    <message>
        <source>Write stream is open</source>
        <translation>Файл открыт для записи</translation>
    </message>
    <message>
        <source>Read stream is open</source>
        <translation>Файл открыт для чтения</translation>
    </message>
    <message>
        <source>File name is empty</source>
        <translation>Пустое имя файла</translation>
    </message>
    <message>
        <source>Can't seek to %d in file %s</source>
        <translation>Не удалось перейти к позиции %d в файле %s</translation>
    </message>
    <message>
        <source>The frames of file %s do not start after its header</source>
        <translation>Кадры файла %s не начинаются сразу после заголовка</translation>
    </message>
    <message>
        <source>The file %s was not finished: it has no index</source>
        <translation>Запись файла %s не была завершена: в нём нет индекса</translation>
    </message>
    <message>
        <source>The index of file %s lies outside the file</source>
        <translation>Индекс файла %s указывает за пределы файла</translation>
    </message>
    <message>
        <source>No additional file name specified</source>
        <translation>Не указано имя дополнительного файла</translation>
    </message>
    <message>
        <source>No device data loaded to additional file</source>
        <translation>В дополнительный файл не загружены данные устройств</translation>
    </message>
    <message>
        <source>Additional file not found while reading</source>
        <translation>Дополнительный файл не найден при чтении</translation>
    </message>
    <message>
        <source>Additional file not found while writing</source>
        <translation>Дополнительный файл не найден при записи</translation>
    </message>
    <message>
        <source>Range start position is out of additional file data range</source>
        <translation>Начало диапазона вне данных дополнительного файла</translation>
    </message>
    <message>
        <source>Range end position is out of additional file data range</source>
        <translation>Конец диапазона вне данных дополнительного файла</translation>
    </message>
    <message>
        <source>No deviceId = %d in additional file info</source>
        <translation>В дополнительном файле нет устройства %d</translation>
    </message>
    <message>
        <source>No frameId = %d in additional file info</source>
        <translation>В дополнительном файле нет кадра %d</translation>
    </message>
    <message>
        <source>You're trying to write frame out of device frame range</source>
        <translation>Попытка записать кадр вне диапазона кадров устройства</translation>
    </message>
    <message>
        <source>You're trying to get frame out of device frame range</source>
        <translation>Попытка прочитать кадр вне диапазона кадров устройства</translation>
    </message>
    <message>
        <source>You're trying to move stream cursor out of range</source>
        <translation>Попытка переместить курсор потока за пределы диапазона</translation>
    </message>
    <message>
        <source>Error in ReadNextFrame</source>
        <translation>Ошибка чтения следующего кадра</translation>
    </message>
    <message>
        <source>Video object has no file name</source>
        <translation>У видеозаписи нет имени файла</translation>
    </message>
    <message>
        <source>Can not rename file while postprocessing</source>
        <translation>Не удалось переименовать файл при постобработке</translation>
    </message>
    <message>
        <source>Can't load Obj File: %s</source>
        <translation>Не удалось загрузить файл OBJ: %s</translation>
    </message>
    <message>
        <source>Loading Obj File Has Failed. Invalid Obj File %s</source>
        <translation>Загрузка файла OBJ не удалась. Недопустимый файл OBJ %s</translation>
    </message>
    <message>
        <source>Error. Isolated face detected.</source>
        <translation>Ошибка. Обнаружена изолированная грань.</translation>
    </message>
    <message>
        <source>Error. Cannot circumvent border from non-border face.</source>
        <translation>Ошибка. Невозможно обойти границу с неграничной грани.</translation>
    </message>
    <message>
        <source>Rejected, please define one or more sensors</source>
        <translation>Отклонено: укажите один или несколько сенсоров</translation>
    </message>
    <message>
        <source>Capture still progress</source>
        <translation>Захват ещё идёт</translation>
    </message>
    <message>
        <source>No devices in video!</source>
        <translation>В видео нет устройств!</translation>
    </message>
    <message>
        <source>Invalid listeners count</source>
        <translation>Неверное число слушателей</translation>
    </message>
    <message>
        <source>Corrupted video. Frames count must be equal for all timelines</source>
        <translation>Видео повреждено. Число кадров должно быть одинаковым на всех линиях времени</translation>
    </message>
    <message>
        <source>Time out!</source>
        <translation>Время ожидания истекло!</translation>
    </message>
    <message>
        <source>Couldn't load file: %s</source>
        <translation>Не удалось загрузить файл: %s</translation>
    </message>
    <message>
        <source>Groups are empty</source>
        <translation>Группы пусты</translation>
    </message>
    <message>
        <source>Error. Invalid result filename.</source>
        <translation>Ошибка. Недопустимое имя файла результата.</translation>
    </message>
    <message>
        <source>Error. Failed to create new MTL file.</source>
        <translation>Ошибка. Не удалось создать новый файл MTL.</translation>
    </message>
    <message>
        <source>Error. Failed to create new OBJ file.</source>
        <translation>Ошибка. Не удалось создать новый файл OBJ.</translation>
    </message>
    <message>
        <source>Failed to create new WRL file.</source>
        <translation>Не удалось создать новый файл WRL.</translation>
    </message>
    <message>
        <source>Exactly one atlas required for export to WRL format.</source>
        <translation>Для экспорта в формат WRL нужен ровно один атлас.</translation>
    </message>
    <message>
        <source>Exactly one atlas required for export to WRL format. Saving in OBJ format.</source>
        <translation>Для экспорта в формат WRL нужен ровно один атлас. Сохранение в формате OBJ.</translation>
    </message>
    <message>
        <source>No pixels from shots are used. Export failed.</source>
        <translation>Ни один пиксель снимков не используется. Экспорт не выполнен.</translation>
    </message>
    <message>
        <source>Couldn't find device %s, please select another pair</source>
        <translation>Не удалось найти устройство %s, выберите другую пару</translation>
    </message>
    <message>
        <source>Invalid source file: %s</source>
        <translation>Недопустимый исходный файл: %s</translation>
    </message>
    <message>
        <source>Could not load OBJ file: %s</source>
        <translation>Не удалось загрузить OBJ-файл: %s</translation>
    </message>
    <message>
        <source>Invalid OBJ file: %s</source>
        <translation>Некорректный OBJ-файл: %s</translation>
    </message>
    <message>
        <source>Could not load MTL file: %s</source>
        <translation>Не удалось загрузить MTL-файл: %s</translation>
    </message>
    <message>
        <source>Invalid MTL file: %s</source>
        <translation>Некорректный MTL-файл: %s</translation>
    </message>
    <message>
        <source>Error. Invalid input file extension (expected .obj)</source>
        <translation>Ошибка. Недопустимое расширение входного файла (ожидается .obj)</translation>
    </message>
    <message>
        <source>Error. Invalid input file extension (expected .mtl)</source>
        <translation>Ошибка. Недопустимое расширение входного файла (ожидается .mtl)</translation>
    </message>
    <message>
        <source>Couldn't create obj file.</source>
        <translation>Не удалось создать файл obj.</translation>
    </message>
    <message>
        <source>Couldn't create obj file. Incorrect file name</source>
        <translation>Не удалось создать файл obj. Неверное имя файла</translation>
    </message>
    <message>
        <source>Couldn't create obj file. Please make sure the resulting filename doesn't contain spaces.</source>
        <translation>Не удалось создать файл obj. Убедитесь, что имя файла не содержит пробелов.</translation>
    </message>
    <message>
        <source>Couldn't create wrl file.</source>
        <translation>Не удалось создать файл wrl.</translation>
    </message>
    <message>
        <source>Couldn't create wrl file. Incorrect file name</source>
        <translation>Не удалось создать файл wrl. Неверное имя файла</translation>
    </message>
    <message>
        <source>Couldn't create wrl file. Please make sure the resulting filename doesn't contain spaces.</source>
        <translation>Не удалось создать файл wrl. Убедитесь, что имя файла не содержит пробелов.</translation>
    </message>
    <message>
        <source>Couldn't save model. Please make sure the resulting filename doesn't contain spaces.</source>
        <translation>Не удалось сохранить модель. Убедитесь, что имя файла не содержит пробелов.</translation>
    </message>
    <message>
        <source>Current format is not supported.</source>
        <translation>Этот формат не поддерживается.</translation>
    </message>
    <message>
        <source>Impossible to create atlas without resizing. Resizing textures and trying again.</source>
        <translation>Атлас не создать без уменьшения текстур. Текстуры уменьшаются, повторная попытка.</translation>
    </message>
    <message>
        <source>#CanonMemoryFull</source>
        <translation>Карта памяти камеры заполнена. Освободите на ней место или вставьте другую карту.</translation>
    </message>
    <message>
        <source>#CanonNoDisk</source>
        <translation>В камере нет исправной карты памяти. Вставьте карту или проверьте вставленную.</translation>
    </message>
    <message>
        <source>Couldn't find chessboard corners for device %s</source>
        <translation>Не удалось найти углы шахматной доски для устройства %s</translation>
    </message>
    <message>
        <source>Couldn't calculate chessboard plane for device %s</source>
        <translation>Не удалось вычислить плоскость шахматной доски для устройства %s</translation>
    </message>
    <message>
        <source>Camera don't have points</source>
        <translation>У камеры нет точек</translation>
    </message>
    <message>
        <source>Couldn't find red sphere</source>
        <translation>Не удалось найти красную сферу</translation>
    </message>
    <message>
        <source>Couldn't find yellow sphere</source>
        <translation>Не удалось найти жёлтую сферу</translation>
    </message>
    <message>
        <source>Couldn't find blue sphere</source>
        <translation>Не удалось найти синюю сферу</translation>
    </message>
    <message>
        <source>Couldn't find green sphere</source>
        <translation>Не удалось найти зелёную сферу</translation>
    </message>
    <message>
        <source>Should be &gt;= 2 sphere sets</source>
        <translation>Нужно не меньше 2 наборов сфер</translation>
    </message>
    <message>
        <source>Should be 4 or more constoll points</source>
        <translation>Нужно 4 или больше контрольных точек</translation>
    </message>
    <message>
        <source>Could not triangulate</source>
        <translation>Не удалось построить триангуляцию</translation>
    </message>
    <message>
        <source>Iteration failed</source>
        <translation>Итерация не удалась</translation>
    </message>
    <message>
        <source>Could not delete tmp file: </source>
        <translation>Не удалось удалить временный файл: </translation>
    </message>
    <message>
        <source>Couldn't create parametrizable patch</source>
        <translation>Не удалось построить параметризуемый фрагмент</translation>
    </message>
    <message>
        <source>Couldn't parametrize patch</source>
        <translation>Не удалось параметризовать фрагмент</translation>
    </message>
    <message>
        <source>#UploadConnectionLost</source>
        <translation>Загрузка не удалась: связь с хранилищем не восстановилась.</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#RebuildModel</source>
        <translation>Сетки для обрезки ещё нет. Сначала перестроить модель?</translation>
    </message>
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
        <source>#ProxyConnectionErrorAt</source>
        <translation>Не удаётся подключиться через прокси-сервер %1. Проверьте настройки прокси.</translation>
    </message>
    <message>
        <source>#ProxyRefusedTheCloud</source>
        <translation>Прокси-сервер %1 не открыл соединение с облаком. Проверьте настройки прокси или обратитесь к администратору сети.</translation>
    </message>
    <message>
        <source>#ProxyAsksForCredentials</source>
        <translation>Прокси-сервер %1 требует имя пользователя и пароль: в настройках прокси их нет или они неверны.</translation>
    </message>
    <message>
        <source>#ProxyUnreachable</source>
        <translation>Прокси-сервер %1 недоступен или закрыл соединение.</translation>
    </message>
    <message>
        <source>#ProxyConnectionFailed</source>
        <translation>Не удалось соединиться через прокси-сервер %1.</translation>
    </message>
    <message>
        <source>#ManualNotOpened</source>
        <translation>Веб-браузер не открыл руководство. Его можно прочитать по адресу %1</translation>
    </message>
    <message>
        <source>The new version has been downloaded to %1. Close the program and run it from there to install it.</source>
        <translation>Новая версия загружена в %1. Закройте программу и запустите установщик оттуда.</translation>
    </message>
    <message>
        <source>#AddressLine1Error</source>
        <translation>Первая строка адреса должна содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#AddressLine2Error</source>
        <translation>Вторая строка адреса должна содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#AgeError</source>
        <translation>Вам должно быть не меньше %1 лет.</translation>
    </message>
    <message>
        <source>#CityFormatError</source>
        <translation>Название города должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#CompanyFormatError</source>
        <translation>Название компании должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#ControlCharactersRemoved</source>
        <translation>Из текста удалены непечатаемые символы: их оставляют клавиши правки, например BackSpace или Ctrl+A, или вставка. Проверьте текст и повторите.</translation>
    </message>
    <message>
        <source>#CountryError</source>
        <translation>Укажите трёхбуквенный код страны.</translation>
    </message>
    <message>
        <source>#DoNotShowItAgain</source>
        <translation>Больше не показывать</translation>
    </message>
    <message>
        <source>#EmailFormatError</source>
        <translation>Неверный формат адреса электронной почты.</translation>
    </message>
    <message>
        <source>#EmailLengthError</source>
        <translation>Адрес электронной почты должен содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#EmptyJSON</source>
        <translation>Укажите JSON.</translation>
    </message>
    <message>
        <source>#EmptyLoginEmailError</source>
        <translation>Укажите адрес электронной почты.</translation>
    </message>
    <message>
        <source>#EmptyURL</source>
        <translation>Укажите адрес.</translation>
    </message>
    <message>
        <source>#EnterProxyAddress</source>
        <translation>Укажите адрес прокси-сервера.</translation>
    </message>
    <message>
        <source>#EnterProxyPort</source>
        <translation>Укажите порт прокси-сервера от 1 до 65535.</translation>
    </message>
    <message>
        <source>#FirstNameFormatError</source>
        <translation>Имя должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#FullNameFormatError</source>
        <translation>Полное имя должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#GenderError</source>
        <translation>Укажите пол.</translation>
    </message>
    <message>
        <source>#LastNameFormatError</source>
        <translation>Фамилия должна содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#LoginOrUsernameError</source>
        <translation>Укажите имя пользователя или адрес электронной почты.</translation>
    </message>
    <message>
        <source>#LongDescriptionError</source>
        <translation>Описание должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#PasswordOldFormatError</source>
        <translation>Пароль указан в неверном формате.</translation>
    </message>
    <message>
        <source>#PhoneFormatError</source>
        <translation>Номер телефона должен содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#RepeatEmailIncorrect</source>
        <translation>Адреса электронной почты не совпадают.</translation>
    </message>
    <message>
        <source>#RepeatPasswordIncorrect</source>
        <translation>Пароли не совпадают.</translation>
    </message>
    <message>
        <source>#SKUWrongFormat</source>
        <translation>Артикул может содержать до %1 символов: латинские буквы, цифры, пробелы, точки, дефисы и подчёркивания.</translation>
    </message>
    <message>
        <source>#ShortDescriptionError</source>
        <translation>Краткое описание должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#StateError</source>
        <translation>Укажите двухбуквенный код штата.</translation>
    </message>
    <message>
        <source>#TagsError</source>
        <translation>Допускается не более %1 тегов длиной до %2 символов каждый.</translation>
    </message>
    <message>
        <source>#UploadDescriptionError</source>
        <translation>Описание загрузки должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#UploadTitleFormatError</source>
        <translation>Название должно содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#UserNameFormatError</source>
        <translation>Имя пользователя должно содержать от %1 до %2 символов: латинские буквы, цифры, точки и подчёркивания.</translation>
    </message>
    <message>
        <source>#WebsiteError</source>
        <translation>Адрес сайта должен начинаться с http:// или https:// и содержать не более %1 символов.</translation>
    </message>
    <message>
        <source>#ZipCodeError</source>
        <translation>Почтовый индекс должен содержать от %1 до %2 символов.</translation>
    </message>
    <message>
        <source>#YourModelLink</source>
        <translation>Ваша модель: %1</translation>
    </message>
    <message>
        <source>#YourModelNoLink</source>
        <translation>Ваша модель загружена. Адрес её страницы неизвестен.</translation>
    </message>
    <message>
        <source>#ModelLinkUnknown</source>
        <translation>Адрес страницы этой модели неизвестен: у аккаунта нет ни имени пользователя, ни идентификатора.</translation>
    </message>
    <message>
        <source>#CantFindCamera</source>
        <translation>Камера глубины не найдена. Установите Intel RealSense Depth Camera Manager: %1</translation>
    </message>
    <message>
        <source>Errors:</source>
        <translation>Ошибки:</translation>
    </message>
    <message>
        <source>Warnings:</source>
        <translation>Предупреждения:</translation>
    </message>
    <message>
        <source>Could not open mesh file</source>
        <translation>Не удалось открыть файл модели</translation>
    </message>
    <message>
        <source>Unknown file format</source>
        <translation>Неизвестный формат файла</translation>
    </message>
    <message>
        <source>Could not read mesh file, fatal error occured</source>
        <translation>Не удалось прочитать файл модели: критическая ошибка</translation>
    </message>
    <message>
        <source>Not all geometry data was recognized</source>
        <translation>Не все геометрические данные распознаны</translation>
    </message>
    <message>
        <source>Invalid indices were found, some faces were ignored</source>
        <translation>Найдены неверные индексы, часть граней пропущена</translation>
    </message>
    <message>
        <source>The file includes free form data, it was ignored</source>
        <translation>Файл содержит данные произвольных поверхностей, они пропущены</translation>
    </message>
    <message>
        <source>Isolated points were ignored</source>
        <translation>Отдельные точки пропущены</translation>
    </message>
    <message>
        <source>Lines were ignored</source>
        <translation>Линии пропущены</translation>
    </message>
    <message>
        <source>Groups and objects information was ignored</source>
        <translation>Сведения о группах и объектах пропущены</translation>
    </message>
    <message>
        <source>Smooth groups information was ignored</source>
        <translation>Сведения о группах сглаживания пропущены</translation>
    </message>
    <message>
        <source>Some material names are missing, default material was used</source>
        <translation>Не у всех материалов есть имена, использован материал по умолчанию</translation>
    </message>
    <message>
        <source>Mapping info was ignored</source>
        <translation>Сведения о наложении пропущены</translation>
    </message>
    <message>
        <source>Some vertices have less than 3 coordinates, they were ignored</source>
        <translation>У некоторых вершин меньше 3 координат, они пропущены</translation>
    </message>
    <message>
        <source>Some normals have less than 3 coordinates, they were ignored</source>
        <translation>У некоторых нормалей меньше 3 координат, они пропущены</translation>
    </message>
    <message>
        <source>Some uvs have less than 2 coordinates, they were ignored</source>
        <translation>У некоторых текстурных координат меньше 2 значений, они пропущены</translation>
    </message>
    <message>
        <source>Some faces have less than three vertices, they were ignored</source>
        <translation>У некоторых граней меньше трёх вершин, они пропущены</translation>
    </message>
    <message>
        <source>The file includes render attributes, it was ignored</source>
        <translation>Файл содержит атрибуты отрисовки, они пропущены</translation>
    </message>
    <message>
        <source>Tiling textures are not supported</source>
        <translation>Повторяющиеся текстуры не поддерживаются</translation>
    </message>
    <message>
        <source>The mesh is empty</source>
        <translation>Модель пуста</translation>
    </message>
    <message>
        <source>Some material libraries are missing</source>
        <translation>Некоторые библиотеки материалов не найдены</translation>
    </message>
    <message>
        <source>Could not read mtl file, fatal error occured. Default material is used</source>
        <translation>Не удалось прочитать файл mtl: критическая ошибка. Использован материал по умолчанию</translation>
    </message>
    <message>
        <source>Not all materials' data was recognized</source>
        <translation>Не все данные материалов распознаны</translation>
    </message>
    <message>
        <source>Some materials' options were ignored</source>
        <translation>Некоторые параметры материалов пропущены</translation>
    </message>
    <message>
        <source>Errors were detected in mtl-file. Some materials could be ignored</source>
        <translation>В файле mtl найдены ошибки. Некоторые материалы могли быть пропущены</translation>
    </message>
    <message>
        <source>Some materials' definitions are missing. Default white material is used</source>
        <translation>Не все материалы описаны. Использован белый материал по умолчанию</translation>
    </message>
    <message>
        <source>Some materials are missing. Default white material is used</source>
        <translation>Некоторые материалы отсутствуют. Использован белый материал по умолчанию</translation>
    </message>
    <message>
        <source>Textures of not supported format were found, default material will be used</source>
        <translation>Найдены текстуры неподдерживаемого формата, будет использован материал по умолчанию</translation>
    </message>
    <message>
        <source>Not all required textures were found, default material will be used</source>
        <translation>Не все нужные текстуры найдены, будет использован материал по умолчанию</translation>
    </message>
    <message>
        <source>#AppAlreadyRunning</source>
        <translation>Программа уже запущена.</translation>
    </message>
    <message>
        <source>#AppMightBeBlocked</source>
        <translation>Брандмауэр или антивирус, возможно, блокирует программу. Разрешите ей доступ к сети.</translation>
    </message>
    <message>
        <source>#CloudNotReached</source>
        <translation>Сервер облака недоступен: соединение отклонено или прервано.</translation>
    </message>
    <message>
        <source>#CloudHostNotFound</source>
        <translation>Адрес сервера облака не найден: ни один сервер имён (DNS) не знает его имени. Проверьте настройки сети.</translation>
    </message>
    <message>
        <source>#CloudNoAnswer</source>
        <translation>Сервер облака не ответил вовремя. Повторите попытку позже.</translation>
    </message>
    <message>
        <source>#CLLowMemory</source>
        <translation>Видеокарте не хватает памяти для обработки. Закройте другие программы и повторите попытку.</translation>
    </message>
    <message>
        <source>#CacheFolder</source>
        <translation>Папка кэша</translation>
    </message>
    <message>
        <source>#VXMFolder</source>
        <translation>Папка моделей</translation>
    </message>
    <message>
        <source>#ErrorSDKVersion</source>
        <translation>Установлена неподдерживаемая версия Intel RealSense SDK. Установите поддерживаемую версию.</translation>
    </message>
    <message>
        <source>#ErrorDCMVersion</source>
        <translation>Установлена неподдерживаемая версия Intel RealSense Depth Camera Manager. Установите поддерживаемую версию.</translation>
    </message>
    <message>
        <source>#ErrorTempDirectoryAccess</source>
        <translation>Нет доступа к временной папке %1.</translation>
    </message>
    <message>
        <source>#Login</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>#OpenSSLInitError</source>
        <translation>Не удалось инициализировать OpenSSL</translation>
    </message>
    <message>
        <source>#TLSInitError</source>
        <translation>защищённые соединения недоступны</translation>
    </message>
    <message>
        <source>#PuntoWarning</source>
        <translation>Запущена программа переключения раскладки клавиатуры: она может мешать работе студии. Закройте её на время работы.</translation>
    </message>
    <message>
        <source>#UnknownError</source>
        <translation>Неизвестная ошибка.</translation>
    </message>
    <message>
        <source>#error_initialize_opencl</source>
        <translation>Не удалось инициализировать OpenCL. Обновите драйвер видеокарты.</translation>
    </message>
    <message>
        <source>#error_initialize_opencl_kernels</source>
        <translation>Не удалось подготовить вычисления на видеокарте (OpenCL).</translation>
    </message>
    <message>
        <source>#error_outdated_nvidia_driver</source>
        <translation>Драйвер видеокарты NVIDIA устарел. Установите последнюю версию драйвера.</translation>
    </message>
    <message>
        <source>#CompressSession</source>
        <translation>Сжатие сессии</translation>
    </message>
    <message>
        <source>#OrbSessionLoadingProgress</source>
        <translation>Загрузка сессии</translation>
    </message>
    <message>
        <source>#OrbSessionSavingProgress</source>
        <translation>Сохранение сессии</translation>
    </message>
    <message>
        <source>#MaintenanceMode</source>
        <translation>Ведутся работы. Повторите попытку через 10 минут.</translation>
    </message>
    <message>
        <source>#ServiceUnavailable</source>
        <translation>Сервис недоступен.</translation>
    </message>
    <message>
        <source>#ServerErrorAccountLocked</source>
        <translation>Учётная запись заблокирована.</translation>
    </message>
    <message>
        <source>#ServerErrorAccountNotFound</source>
        <translation>Учётная запись не найдена.</translation>
    </message>
    <message>
        <source>#ServerErrorAccountReceiveFailed</source>
        <translation>Не удалось получить данные учётной записи.</translation>
    </message>
    <message>
        <source>#ServerErrorLockIP</source>
        <translation>Слишком много попыток входа. Вход с этого адреса временно заблокирован.</translation>
    </message>
    <message>
        <source>#ServerErrorModelEditFailed</source>
        <translation>Не удалось изменить модель.</translation>
    </message>
    <message>
        <source>#ServerErrorModelNotFound</source>
        <translation>Модель не найдена.</translation>
    </message>
    <message>
        <source>#ServerErrorModelRemoveFailed</source>
        <translation>Не удалось удалить модель.</translation>
    </message>
    <message>
        <source>#ServerErrorModelsFetchFailed</source>
        <translation>Не удалось получить список моделей.</translation>
    </message>
    <message>
        <source>#ServerErrorProfileUpdateFailed</source>
        <translation>Не удалось обновить профиль.</translation>
    </message>
    <message>
        <source>#ServerErrorRequestFailed</source>
        <translation>Запрос не выполнен.</translation>
    </message>
    <message>
        <source>#ServerErrorResetPasswordEmailHasBeenSent</source>
        <translation>Письмо уже отправлено. Повторите попытку позже.</translation>
    </message>
    <message>
        <source>#ServerErrorResetPasswordFailed</source>
        <translation>Не удалось сменить пароль.</translation>
    </message>
    <message>
        <source>#ServerErrorSignUpFailed</source>
        <translation>Не удалось зарегистрироваться.</translation>
    </message>
    <message>
        <source>#ServerErrorSkuIsAlreadyTaken</source>
        <translation>Этот артикул уже занят.</translation>
    </message>
    <message>
        <source>#ServerErrorTokenInvalid</source>
        <translation>Сеанс недействителен. Войдите снова.</translation>
    </message>
    <message>
        <source>#ServerErrorUnactivatedEmail</source>
        <translation>Учётная запись не активирована. Проверьте почту.</translation>
    </message>
    <message>
        <source>#ServerErrorUnknownError</source>
        <translation>Неизвестная ошибка.</translation>
    </message>
    <message>
        <source>#ServerErrorUnsuccessfulLogin</source>
        <translation>Не удалось войти.</translation>
    </message>
    <message>
        <source>#ServerErrorUnsuccessfulResendRegistrationEmail</source>
        <translation>Не удалось повторно отправить письмо для активации.</translation>
    </message>
    <message>
        <source>#ServerErrorUploadFailed</source>
        <translation>Не удалось загрузить модель.</translation>
    </message>
    <message>
        <source>#ServerErrorUserAlreadyActive</source>
        <translation>Пользователь уже активирован.</translation>
    </message>
    <message>
        <source>#ServerErrorUserAlreadyExists</source>
        <translation>Пользователь уже существует.</translation>
    </message>
    <message>
        <source>#ServerErrorWrongPassword</source>
        <translation>Неверный пароль.</translation>
    </message>
    <message>
        <source>#PendingStatusString</source>
        <translation>Модель ещё обрабатывается. Проверьте её состояние позже.</translation>
    </message>
    <message>
        <source>#ImportPhotosFailed</source>
        <translation>Не удалось импортировать фотографии.</translation>
    </message>
    <message>
        <source>#CacheGenerationFail</source>
        <translation>Не удалось создать кэш изображений. Освободите на диске не менее %1 МБ и попробуйте снова.</translation>
    </message>
    <message>
        <source>#ArGuideHint</source>
        <translation>&lt;a href="%1" style="color: %2;"&gt;Как измерить?&lt;/a&gt;</translation>
    </message>
    <message>
        <source>#TextureQualityDescription</source>
        <translation>Более высокое качество сохраняет больше деталей текстуры, но увеличивает размер файла.</translation>
    </message>
    <message>
        <source>#OrbSensorRestartQuery</source>
        <translation>Датчик глубины перестал отвечать. Продолжать попытки перезапуска?</translation>
    </message>
    <message>
        <source>#LevelsUserInputInvalid</source>
        <translation>Введите значение от %1 до %2.</translation>
    </message>
    <message>
        <source>#DoYouReallyWantToExit?</source>
        <translation>Вы действительно хотите выйти?</translation>
    </message>
    <message>
        <source>#FirstLaunchWelcome</source>
        <translation>Добро пожаловать в Revidovuz Studio! Откройте 3D View, импортируйте видео или фото или начните новую запись с панели инструментов слева.</translation>
    </message>
    <message>
        <source>#VexaBrowserWrongName</source>
        <translation>Имя не должно быть пустым или содержать символы &lt; &gt; : " / | ? *</translation>
    </message>
    <message>
        <source>#OverwriteFileQuestion</source>
        <translation>Файл с таким именем уже существует. Заменить его?</translation>
    </message>
    <message>
        <source>#WritePermissionDenied</source>
        <translation>Нет доступа на запись в %1.</translation>
    </message>
    <message>
        <source>#WriteDirectoryDoesNotExist</source>
        <translation>Папка для %1 не существует.</translation>
    </message>
    <message>
        <source>#RenamingFailed</source>
        <translation>Не удалось переименовать файл в «%1».</translation>
    </message>
    <message>
        <source>#WrongProfileName</source>
        <translation>Имя пресета должно содержать от 1 до 32 символов.</translation>
    </message>
    <message>
        <source>#ModelLink</source>
        <translation>Модель: %1</translation>
    </message>
    <message>
        <source>#OverrideModelQuestion</source>
        <translation>В вашем аккаунте уже есть модель с артикулом %1.&lt;br&gt;%2&lt;br&gt;Перезаписать её?</translation>
    </message>
    <message>
        <source>Enter model SKU</source>
        <translation>Введите артикул модели</translation>
    </message>
    <message>
        <source>#OrbSessionLoadErrorInvalidFormat</source>
        <translation>Не удалось открыть файл сессии: неизвестный формат или файл повреждён.</translation>
    </message>
    <message>
        <source>#OrbSessionLoadErrorNotEnoughSpace</source>
        <translation>Недостаточно свободного места в папке кэша (нужно 10 ГБ), чтобы открыть сессию.</translation>
    </message>
    <message>
        <source>#OrbSessionSaveError</source>
        <translation>Не удалось сохранить сессию.</translation>
    </message>
    <message>
        <source>#OrbSessionInvalidData</source>
        <translation>Сессия содержит неверные данные и не была сохранена.</translation>
    </message>
    <message>
        <source>#DatePattern</source>
        <translation>гггг.мм.дд</translation>
    </message>
    <message>
        <source>#RemoveBGMainDescription</source>
        <translation>Сервис удаления фона вырезает объект на каждом снимке этого 3D View и помещает его на чистый фон. Каждый снимок расходует кредиты вашей учётной записи в сервисе.</translation>
    </message>
    <message>
        <source>#TotalBalance</source>
        <translation>Общий баланс: %1</translation>
    </message>
    <message>
        <source>#SubscriptionBalance</source>
        <translation>Баланс подписки: %1</translation>
    </message>
    <message>
        <source>#PayAsYouGoBalance</source>
        <translation>Разовые кредиты: %1</translation>
    </message>
    <message>
        <source>#SpendCredits</source>
        <translation>Запустить сервис и потратить кредитов: %1</translation>
    </message>
    <message>
        <source>#CreateRemoveBGAccount</source>
        <translation>1. &lt;a href="%1" style="%2"&gt;Создайте учётную запись&lt;/a&gt; в сервисе удаления фона.</translation>
    </message>
    <message>
        <source>#GoToMyDashboard</source>
        <translation>2. Откройте &lt;a href="%1" style="%2"&gt;личный кабинет&lt;/a&gt; и скопируйте ключ API.</translation>
    </message>
    <message>
        <source>#InsertAPIKey</source>
        <translation>3. Вставьте ключ API в поле ниже и нажмите «Отправить».</translation>
    </message>
    <message>
        <source>#CreditsToRemoveBG</source>
        <translation>Чтобы удалить фон в этом 3D View, на вашем счёте должно быть не меньше %1 кредитов.</translation>
    </message>
    <message>
        <source>#AccountDocumentWithoutId</source>
        <translation>Облако ответило на вход учётной записью без идентификатора: студия не может ею пользоваться. Повторите попытку позже или обратитесь в поддержку.</translation>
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
    <message>
        <source>#OrbSessionLoadingProgress</source>
        <translation>Загрузка сеанса</translation>
    </message>
    <message>
        <source>#OrbSessionSavingProgress</source>
        <translation>Сохранение сеанса</translation>
    </message>
    <message>
        <source>#BinUploading</source>
        <translation>Загрузка модели...</translation>
    </message>
    <message>
        <source>#PreviewUploading</source>
        <translation>Загрузка превью...</translation>
    </message>
    <message>
        <source>#TextureUploading</source>
        <translation>Загрузка текстур...</translation>
    </message>
    <message>
        <source>#BackgroundUploading</source>
        <translation>Загрузка фона...</translation>
    </message>
    <message>
        <source>#UploadingCanceled</source>
        <translation>Загрузка отменена.</translation>
    </message>
    <message>
        <source>#UploadingFinished</source>
        <translation>Загрузка завершена.</translation>
    </message>
    <message>
        <source>#UploadingFailed</source>
        <translation>Ошибка загрузки.</translation>
    </message>
    <message>
        <source>#PostProcessingStatus</source>
        <translation>Обработка модели в облаке...</translation>
    </message>
    <message>
        <source>#CantUploadPreview</source>
        <translation>Превью не успело обработаться. Повторите попытку позже.</translation>
    </message>
    <message>
        <source>#CantUploadBackground</source>
        <translation>Фон не успел обработаться. Повторите попытку позже.</translation>
    </message>
    <message>
        <source>#SizeValueTooLarge</source>
        <translation>Слишком большое значение: не больше %1 пикс.</translation>
    </message>
    <message>
        <source>#SizeValueTooSmall</source>
        <translation>Слишком маленькое значение: не меньше %1 пикс.</translation>
    </message>
    <message>
        <source>#SizeValueInvalid</source>
        <translation>Введите размер %1 в пикселях.</translation>
    </message>
    <message>
        <source>#SquareSizeMessage</source>
        <translation>Размер уменьшен до наибольшего допустимого; квадратное изображение — не больше %1 пикс. по стороне.</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Свой размер</translation>
    </message>
    <message>
        <source>#UploadRetrying</source>
        <translation>Связь с хранилищем потеряна: ожидание связи и повтор загрузки…</translation>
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
<context>
    <name>VexaWaitingDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VexaWaitingDlg</name>
    <message>
        <source>Connection lost</source>
        <translation>Соединение потеряно</translation>
    </message>
    <message>
        <source>Export 3D Model</source>
        <translation>Экспорт 3D-модели</translation>
    </message>
    <message>
        <source>Exporting...</source>
        <translation>Экспорт...</translation>
    </message>
    <message>
        <source>Waiting for connection</source>
        <translation>Ожидание соединения</translation>
    </message>
</context>
<context>
    <name>VexaSlogan</name>
    <message>
        <source>3D scanning and product imaging studio</source>
        <translation>Студия 3D-сканирования и предметной съёмки</translation>
    </message>
</context>
<context>
    <name>RevidovuzClass</name>
    <message>
        <source> High-res</source>
        <translation> Высокое разр.</translation>
    </message>
    <message>
        <source>3D Scan</source>
        <translation>3D-скан</translation>
    </message>
    <message>
        <source>3D Selfie</source>
        <translation>3D-селфи</translation>
    </message>
    <message>
        <source>90° Rotate</source>
        <translation>Поворот на 90°</translation>
    </message>
    <message>
        <source>AR Debug</source>
        <translation>Отладка AR</translation>
    </message>
    <message>
        <source>AR factory</source>
        <translation>AR-фабрика</translation>
    </message>
    <message>
        <source>Account</source>
        <translation>Учётная запись</translation>
    </message>
    <message>
        <source>Align Mode</source>
        <translation>Выравнивание</translation>
    </message>
    <message>
        <source>Apply Preset</source>
        <translation>Применить набор</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>Batch Processing</source>
        <translation>Пакетная обработка</translation>
    </message>
    <message>
        <source>Calibrate</source>
        <translation>Калибровать</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Калибровка</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>Камера</translation>
    </message>
    <message>
        <source>Canon</source>
        <translation>Canon</translation>
    </message>
    <message>
        <source>Check SKU</source>
        <translation>Проверить артикул</translation>
    </message>
    <message>
        <source>Classic Theme</source>
        <translation>Классика</translation>
    </message>
    <message>
        <source>Clear Selection</source>
        <translation>Снять выбор</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Цвета</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Обрезка</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Кривые</translation>
    </message>
    <message>
        <source>Depth View</source>
        <translation>Глубина</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Правка</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Выход</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Export  Model</source>
        <translation>Экспорт  модели</translation>
    </message>
    <message>
        <source>Export To Vive</source>
        <translation>Экспорт в Vive</translation>
    </message>
    <message>
        <source>Flip Horizontal</source>
        <translation>Отразить по горизонтали</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>Отразить по вертикали</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общий</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Help &amp;&amp; Options</source>
        <translation>Справка &amp;&amp; параметры</translation>
    </message>
    <message>
        <source>Import 360 Photo</source>
        <translation>Импорт фото 360</translation>
    </message>
    <message>
        <source>Import 360 photos</source>
        <translation>Импорт фото 360</translation>
    </message>
    <message>
        <source>Import Files</source>
        <translation>Импорт файлов</translation>
    </message>
    <message>
        <source>Import OBJ/STL</source>
        <translation>Импорт OBJ/STL</translation>
    </message>
    <message>
        <source>Import Video Files</source>
        <translation>Импорт видеофайлов</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Уровни</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>Свет</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>Make Selfie</source>
        <translation>Сделать селфи</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Вручную</translation>
    </message>
    <message>
        <source>Measurements</source>
        <translation>Размеры</translation>
    </message>
    <message>
        <source>Motion Scene</source>
        <translation>Сцена в движении</translation>
    </message>
    <message>
        <source>Multicolor</source>
        <translation>Многоцветная</translation>
    </message>
    <message>
        <source>One color</source>
        <translation>Один цвет</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>Open Cloud</source>
        <translation>Открыть из облака</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Orbiquant Revidovuz Studio</source>
        <translation>Orbiquant Revidovuz Studio</translation>
    </message>
    <message>
        <source>Paintbrush</source>
        <translation>Кисть</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>Print Board</source>
        <translation>Печать доски</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Reset Colors</source>
        <translation>Сбросить цвета</translation>
    </message>
    <message>
        <source>Reset Curves</source>
        <translation>Сбросить кривые</translation>
    </message>
    <message>
        <source>Reset Levels</source>
        <translation>Сбросить уровни</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>Сбросить вид</translation>
    </message>
    <message>
        <source>Reset White Balance</source>
        <translation>Сбросить баланс белого</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Reverse Rotation</source>
        <translation>Обратный поворот</translation>
    </message>
    <message>
        <source>Romantic Theme</source>
        <translation>Романтика</translation>
    </message>
    <message>
        <source>SELECT VIDEO TYPE</source>
        <translation>ВЫБЕРИТЕ ТИП ВИДЕО</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Save cut params</source>
        <translation>Сохранить обрезку</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Скан</translation>
    </message>
    <message>
        <source>Sea Theme</source>
        <translation>Море</translation>
    </message>
    <message>
        <source>Set End Frame</source>
        <translation>Конечный кадр</translation>
    </message>
    <message>
        <source>Set Start Frame</source>
        <translation>Начальный кадр</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Настройка</translation>
    </message>
    <message>
        <source>Setup Turntable</source>
        <translation>Настроить стол</translation>
    </message>
    <message>
        <source>Shoe</source>
        <translation>Обувь</translation>
    </message>
    <message>
        <source>Show Black</source>
        <translation>Показать чёрные</translation>
    </message>
    <message>
        <source>Show White</source>
        <translation>Показать белые</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Старт</translation>
    </message>
    <message>
        <source>Start Client</source>
        <translation>Запустить клиент</translation>
    </message>
    <message>
        <source>Start Server</source>
        <translation>Запустить сервер</translation>
    </message>
    <message>
        <source>Static Object</source>
        <translation>Неподвижный объект</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Surface</source>
        <translation>Поверхность</translation>
    </message>
    <message>
        <source>Texture</source>
        <translation>Текстура</translation>
    </message>
    <message>
        <source>Toy</source>
        <translation>Игрушка</translation>
    </message>
    <message>
        <source>Tropic Theme</source>
        <translation>Тропики</translation>
    </message>
    <message>
        <source>Turntable Head Scan</source>
        <translation>Скан головы на столе</translation>
    </message>
    <message>
        <source>Turntable Scan</source>
        <translation>Скан на столе</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Wireframe</source>
        <translation>Каркас</translation>
    </message>
    <message>
        <source>e.g. a person in motion</source>
        <translation>напр. человек в движении</translation>
    </message>
    <message>
        <source>e.g. a shoe or a bag</source>
        <translation>напр. обувь или сумка</translation>
    </message>
    <message>
        <source>Please select 3D digitizing mode</source>
        <translation>Выберите режим 3D-оцифровки</translation>
    </message>
    <message>
        <source>3D View</source>
        <translation>3D-вид</translation>
    </message>
    <message>
        <source>3D Model</source>
        <translation>3D-модель</translation>
    </message>
    <message>
        <source>3Z Orov</source>
        <translation>3Z Orov</translation>
    </message>
    <message>
        <source>To create a 3D view you need to record a video with 360 degree rotation using your 
photo camera. Just connect Canon DSLR to your laptop and software will control the whole 
process. You can also import a sequence of photos or video.</source>
        <translation>Чтобы создать 3D-вид, запишите видео с поворотом на 360 градусов на ваш 
фотоаппарат. Подключите зеркальную камеру Canon к ноутбуку, и программа проведёт весь 
процесс сама. Можно также импортировать серию фотографий или видео.</translation>
    </message>
    <message>
        <source>In order to scan an object in 3D you only need an Intel® RealSense™ 3D camera or a laptop 
with a built-in 3D camera. It shoots an object that is being rotated on a turntable from 
all the sides.</source>
        <translation>Для 3D-сканирования объекта нужна только 3D-камера Intel® RealSense™ или ноутбук 
со встроенной 3D-камерой. Она снимает объект, вращающийся на поворотном столе, 
со всех сторон.</translation>
    </message>
    <message>
        <source>Affordable and easy-to-use 3D scanning solution for e-commerce, VR/AR apps, 3D content 
production and 3D printing. Get impressive 3Z orov of your clothing using DIY Vexa 3D Booth 
setup and software.</source>
        <translation>Доступное и простое решение 3D-сканирования для электронной торговли, VR/AR-приложений, 
создания 3D-контента и 3D-печати. Получите впечатляющие 3Z orov вашей одежды с самодельной 
кабиной Vexa 3D Booth и программой.</translation>
    </message>
    <message>
        <source>Color White Balance</source>
        <translation>Баланс белого</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Color Exposure</source>
        <translation>Экспозиция</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Резкость</translation>
    </message>
    <message>
        <source>Sensor Range</source>
        <translation>Дальность сенсора</translation>
    </message>
    <message>
        <source>Filter Option</source>
        <translation>Фильтр</translation>
    </message>
    <message>
        <source>Skeleton</source>
        <translation>Скелет</translation>
    </message>
    <message>
        <source>Raw</source>
        <translation>Без обработки</translation>
    </message>
    <message>
        <source>Raw + Gradients filter</source>
        <translation>Без обработки + фильтр градиентов</translation>
    </message>
    <message>
        <source>Very close range</source>
        <translation>Очень близко</translation>
    </message>
    <message>
        <source>Close range</source>
        <translation>Близко</translation>
    </message>
    <message>
        <source>Mid-range [Default]</source>
        <translation>Средняя дальность [по умолчанию]</translation>
    </message>
    <message>
        <source>Far range</source>
        <translation>Далеко</translation>
    </message>
    <message>
        <source>Very far range</source>
        <translation>Очень далеко</translation>
    </message>
    <message>
        <source>Developer</source>
        <translation>Разработчик</translation>
    </message>
    <message>
        <source>Log:</source>
        <translation>Журнал:</translation>
    </message>
    <message>
        <source>Not Use Cylinder Cut Plane</source>
        <translation>Не использовать плоскость среза цилиндра</translation>
    </message>
    <message>
        <source>Use As Volume Base</source>
        <translation>Использовать как основу объёма</translation>
    </message>
    <message>
        <source>Count Down</source>
        <translation>Обратный отсчёт</translation>
    </message>
    <message>
        <source>Record Time</source>
        <translation>Время записи</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Base Camera (Low Camera)</source>
        <translation>Базовая камера (нижняя)</translation>
    </message>
    <message>
        <source>camera: serial_number</source>
        <translation>камера: серийный_номер</translation>
    </message>
    <message>
        <source>Target Camera (Middle Camera)</source>
        <translation>Целевая камера (средняя)</translation>
    </message>
    <message>
        <source>High Camera (3Zive only)</source>
        <translation>Верхняя камера (только 3Zive)</translation>
    </message>
    <message>
        <source>Countdown</source>
        <translation>Отсчёт</translation>
    </message>
</context>
<context>
    <name>ARAttributesWidget</name>
    <message>
        <source>Maximum height</source>
        <translation>Максимальная высота</translation>
    </message>
    <message>
        <source>Scaling:</source>
        <translation>Масштаб:</translation>
    </message>
    <message>
        <source>Placing</source>
        <translation>Размещение</translation>
    </message>
    <message>
        <source>In front of the device</source>
        <translation>Перед устройством</translation>
    </message>
    <message>
        <source>On the floor</source>
        <translation>На полу</translation>
    </message>
    <message>
        <source>Auto-rotate</source>
        <translation>Автоповорот</translation>
    </message>
    <message>
        <source>Auto-rotate time</source>
        <translation>Время автоповорота</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>с</translation>
    </message>
    <message>
        <source>Required</source>
        <translation>Обязательно</translation>
    </message>
</context>
<context>
    <name>AdvancedUploadOptionsView</name>
    <message>
        <source>sec</source>
        <translation>с</translation>
    </message>
</context>
<context>
    <name>VexaNumericDlg</name>
    <message>
        <source>Please choose texture quality</source>
        <translation>Выберите качество текстуры</translation>
    </message>
    <message>
        <source>Texture quality:</source>
        <translation>Качество текстуры:</translation>
    </message>
    <message>
        <source>Default texture quality is 70%.</source>
        <translation>Качество текстуры по умолчанию — 70%.</translation>
    </message>
    <message>
        <source>Texture quality</source>
        <translation>Качество текстуры</translation>
    </message>
    <message>
        <source>Please choose texture quality( % )</source>
        <translation>Выберите качество текстуры (%)</translation>
    </message>
</context>
<context>
    <name>VexaSearch</name>
    <message>
        <source>search</source>
        <translation>поиск</translation>
    </message>
</context>
<context>
    <name>LevelsWidgetClass</name>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Красный</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Зелёный</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Синий</translation>
    </message>
    <message>
        <source>Channel:</source>
        <translation>Канал:</translation>
    </message>
    <message>
        <source>Output Levels</source>
        <translation>Выходные уровни</translation>
    </message>
    <message>
        <source>Output Levels:</source>
        <translation>Выходные уровни:</translation>
    </message>
</context>
<context>
    <name>profileswidget</name>
    <message>
        <source>New...</source>
        <translation>Создать...</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>По умолчанию</translation>
    </message>
</context>
<context>
    <name>ChoosePresetParams</name>
    <message>
        <source>Choose preset params</source>
        <translation>Укажите параметры профиля</translation>
    </message>
    <message>
        <source>#PresetParamsDescription</source>
        <translation>Выбранные вами параметры будут сохранены в профиль</translation>
    </message>
    <message>
        <source>Crop and rotation</source>
        <translation>Кадрирование и поворот</translation>
    </message>
    <message>
        <source>Color filters</source>
        <translation>Цветовые фильтры</translation>
    </message>
    <message>
        <source>Paintbrush</source>
        <translation>Кисть</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Apply</source>
        <translation>Применить</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#PleaseSelectProfileParams</source>
        <translation>Выберите профиль с настройками</translation>
    </message>
    <message>
        <source>#ProfileExist</source>
        <translation>Профиль с этим именем уже существует. Хотите перезаписать его?</translation>
    </message>
    <message>
        <source>#CanSaveOnlyOwnProfile</source>
        <translation>Выберите другой профиль для сохранения.</translation>
    </message>
    <message>
        <source>#PleaseSelectProfile</source>
        <translation>Пожалуйста, выберите профиль</translation>
    </message>
    <message>
        <source>#DeleteProfileQuestion</source>
        <translation>Хотите удалить выбранный профиль?</translation>
    </message>
    <message>
        <source>#DeleteProfilesQuestion</source>
        <translation>Хотите удалить выбранные профили?</translation>
    </message>
    <message>
        <source>Preset manager</source>
        <translation>Менеджер профилей</translation>
    </message>
</context>
<context>
    <name>VexaProfilesManagement</name>
    <message>
        <source>Preset manager</source>
        <translation>Менеджер профилей</translation>
    </message>
    <message>
        <source>Preset Manager</source>
        <translation>Менеджер профилей</translation>
    </message>
    <message>
        <source>#PresetManagerDescription</source>
        <translation>Профили можно создавать в режимах ‘Кадрирование’ и ‘Редактирование’.
Вы можете сохранять настройки полностью или частично.</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Crop and rotation: </source>
        <translation>Кадрирование и поворот:</translation>
    </message>
    <message>
        <source>Color filters: </source>
        <translation>Фильтры:</translation>
    </message>
    <message>
        <source>Paintbrush: </source>
        <translation>Кисть:</translation>
    </message>
    <message>
        <source>active</source>
        <translation>да</translation>
    </message>
    <message>
        <source>disabled</source>
        <translation>нет</translation>
    </message>
</context>
<context>
    <name>VexaSettings</name>
    <message>
        <source>Preset manager</source>
        <translation>Менеджер профилей</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Progress</source>
        <translation>Ход выполнения</translation>
    </message>
</context>
<context>
    <name>NameVXMView</name>
    <message>
        <source>Rename 3D View</source>
        <translation>Переименовать 3D View</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Сохранить как</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VexaEditSKU</name>
    <message>
        <source>Edit SKU</source>
        <translation>Артикул</translation>
    </message>
    <message>
        <source>edit_SKU_description</source>
        <translation>До 50 латинских букв, цифр, пробелов, точек, дефисов и подчёркиваний. Его можно ввести сканером штрихкода.</translation>
    </message>
</context>
<context>
    <name>PresetNameView</name>
    <message>
        <source>Preset name</source>
        <translation>Имя пресета</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Can't create zip archive with model</source>
        <translation>Не удалось создать ZIP-архив с моделью</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#SensorRangeWarning</source>
        <translation>Этот параметр позволяет увеличить дальность работы сенсора, но уменьшает качество сканирования</translation>
    </message>
    <message>
        <source>#CanonWarning</source>
        <translation>На этой системе камеры Canon моделируются программой: настоящая камера к студии не подключается.</translation>
    </message>
</context>
<context>
    <name>TurntableDialog</name>
    <message>
        <source>Form</source>
        <translation>Форма</translation>
    </message>
    <message>
        <source>Turntable control panel</source>
        <translation>Управление поворотным столом</translation>
    </message>
    <message>
        <source>Full turn time: 75 sec</source>
        <translation>Время полного оборота: 75 с</translation>
    </message>
    <message>
        <source>Full turn time</source>
        <translation>Время полного оборота</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>с</translation>
    </message>
    <message>
        <source>Continuous rotation</source>
        <translation>Непрерывное вращение</translation>
    </message>
    <message>
        <source>Start rotation</source>
        <translation>Начать вращение</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
</context>
<context>
    <name>ConnectDevices</name>
    <message>
        <source>#Canon</source>
        <translation>Камера Canon™</translation>
    </message>
    <message>
        <source>#Photomechanics</source>
        <translation>Поворотный стол Photomechanics™</translation>
    </message>
    <message>
        <source>Connect devices</source>
        <translation>Подключите устройства</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>VexaDeviceList</name>
    <message>
        <source>Connected Devices</source>
        <translation>Подключённые устройства</translation>
    </message>
    <message>
        <source>Choose color camera:</source>
        <translation>Выберите цветную камеру:</translation>
    </message>
    <message>
        <source>Choose depth camera:</source>
        <translation>Выберите камеру глубины:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>VexaImportedMeshSettings</name>
    <message>
        <source>Flip X</source>
        <translation>Отразить по X</translation>
    </message>
    <message>
        <source>Flip Y</source>
        <translation>Отразить по Y</translation>
    </message>
    <message>
        <source>Flip Z</source>
        <translation>Отразить по Z</translation>
    </message>
    <message>
        <source>Set Vertical X</source>
        <translation>Вертикально по X</translation>
    </message>
    <message>
        <source>Set Vertical Z</source>
        <translation>Вертикально по Z</translation>
    </message>
</context>
<context>
    <name>VexaDimensions</name>
    <message>
        <source>Video dimensions</source>
        <translation>Размер видео</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>px</source>
        <translation>пикс.</translation>
    </message>
    <message>
        <source>Resize to fit into resolution</source>
        <translation>Вписать в разрешение</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Couldn't open JSON file: %s</source>
        <translation>Не удалось открыть файл JSON: %s</translation>
    </message>
    <message>
        <source>JSon buffer is empty</source>
        <translation>Пустое содержимое JSON</translation>
    </message>
</context>
<context>
    <name>ExportVideo</name>
    <message>
        <source>Export video</source>
        <translation>Экспорт видео</translation>
    </message>
    <message>
        <source>Rotate to the left</source>
        <translation>Вращать влево</translation>
    </message>
    <message>
        <source>Rotate to the right</source>
        <translation>Вращать вправо</translation>
    </message>
    <message>
        <source>Boomerang</source>
        <translation>Бумеранг</translation>
    </message>
    <message>
        <source>Add Orbiquant logo</source>
        <translation>Добавить логотип Orbiquant</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспортировать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ExportVideoDialog</name>
    <message>
        <source>Video dimensions</source>
        <translation>Размер видео</translation>
    </message>
    <message>
        <source>Playback duration:</source>
        <translation>Длительность воспроизведения:</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>сек</translation>
    </message>
    <message>
        <source>Export video</source>
        <translation>Экспорт видео</translation>
    </message>
</context>
<context>
    <name>ImageDimensions</name>
    <message>
        <source>Image Dimensions</source>
        <translation>Размер изображения</translation>
    </message>
    <message>
        <source>Fit into</source>
        <translation>Вписать в</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>px</source>
        <translation>пикс.</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VexaBatchDialog</name>
    <message>
        <source>Set public</source>
        <translation>Сделать общедоступными</translation>
    </message>
    <message>
        <source>Set unlisted</source>
        <translation>Доступ по ссылке</translation>
    </message>
    <message>
        <source>Set private</source>
        <translation>Сделать личными</translation>
    </message>
    <message>
        <source>Set motion</source>
        <translation>Сделать движущимися</translation>
    </message>
    <message>
        <source>Set static</source>
        <translation>Сделать неподвижными</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Take action</source>
        <translation>Выберите действие</translation>
    </message>
</context>
<context>
    <name>VexaUploadDlg</name>
    <message>
        <source>Public</source>
        <translation>Общедоступный</translation>
    </message>
    <message>
        <source>Unlisted</source>
        <translation>По ссылке</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Личный</translation>
    </message>
</context>
<context>
    <name>ColorWidget</name>
    <message>
        <source>Choose color...</source>
        <translation>Выбрать цвет...</translation>
    </message>
</context>
<context>
    <name>ColorWidgetForBackgroundColorSelection</name>
    <message>
        <source>Choose color...</source>
        <translation>Выбрать цвет...</translation>
    </message>
</context>
<context>
    <name>HologramStepsWidget</name>
    <message>
        <source>Step 1</source>
        <translation>Шаг 1</translation>
    </message>
    <message>
        <source>Prepare files</source>
        <translation>Подготовка файлов</translation>
    </message>
    <message>
        <source>Step 2</source>
        <translation>Шаг 2</translation>
    </message>
    <message>
        <source>Create hologram</source>
        <translation>Создание голограммы</translation>
    </message>
</context>
<context>
    <name>RemoveBGMain</name>
    <message>
        <source>Use the background removal service for this 3D View</source>
        <translation>Удалите фон этого 3D View сервисом удаления фона</translation>
    </message>
    <message>
        <source>Your background removal service account</source>
        <translation>Ваша учётная запись в сервисе удаления фона</translation>
    </message>
    <message>
        <source>API Key:</source>
        <translation>Ключ API:</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Reset account</source>
        <translation>Сбросить учётную запись</translation>
    </message>
    <message>
        <source>What is the background removal service?</source>
        <translation>Что такое сервис удаления фона?</translation>
    </message>
</context>
<context>
    <name>Frame</name>
    <message>
        <source>How to get an API Key?</source>
        <translation>Как получить ключ API?</translation>
    </message>
    <message>
        <source>Create an account at the background removal service</source>
        <translation>Создать учётную запись в сервисе удаления фона</translation>
    </message>
    <message>
        <source>Insert API Key</source>
        <translation>Вставьте ключ API</translation>
    </message>
    <message>
        <source>Submit</source>
        <translation>Отправить</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#VexaBrowserNoSavedScans</source>
        <translation>Нет сохранённых сеансов.</translation>
    </message>
    <message>
        <source>#VexaBrowserHasNewFormatScans</source>
        <translation>Некоторые сеансы сохранены более новой версией программы и не показаны.</translation>
    </message>
    <message>
        <source>#VexaBrowserNoSelectedFiles</source>
        <translation>Сначала выберите сеанс.</translation>
    </message>
    <message>
        <source>#UnavailableForMultipleSelection</source>
        <translation>Это действие выполняется только для одного сеанса. Выберите один сеанс.</translation>
    </message>
    <message>
        <source>#DeleteSessionQuestion</source>
        <translation>Удалить выбранный сеанс?</translation>
    </message>
    <message>
        <source>#DeleteSessionsQuestion</source>
        <translation>Удалить выбранные сеансы (%1)?</translation>
    </message>
    <message>
        <source>#SkuUpdatedSuccessfully</source>
        <translation>Артикул обновлён.</translation>
    </message>
    <message>
        <source>#LoginToAccount</source>
        <translation>Сначала войдите в свою учётную запись.</translation>
    </message>
    <message>
        <source>#WantScanOneMoreTime</source>
        <translation>Хотите отсканировать ещё раз?</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Loading session: error</source>
        <translation>Не удалось загрузить сеанс.</translation>
    </message>
    <message>
        <source>Saving session: error</source>
        <translation>Не удалось сохранить сеанс.</translation>
    </message>
    <message>
        <source>(developer-mode error) OrbMeshOperations: Unexpected duplicated points detected</source>
        <translation>(ошибка режима разработчика) OrbMeshOperations: обнаружены неожиданные повторяющиеся точки</translation>
    </message>
    <message>
        <source>Error. Unexpected unreferenced position.</source>
        <translation>Ошибка. Неожиданная позиция без ссылок.</translation>
    </message>
</context>
<context>
    <name>TranslatorStatus</name>
    <message>
        <source>Waiting</source>
        <translation>Ожидание</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Open session</source>
        <translation>Открыть сеанс</translation>
    </message>
</context>
<context>
    <name>VexaBrowser</name>
    <message>
        <source>3D Scanning mode</source>
        <translation>Режим 3D-сканирования</translation>
    </message>
    <message>
        <source>Open session</source>
        <translation>Открыть сеанс</translation>
    </message>
    <message>
        <source>Edit SKU</source>
        <translation>Изменить артикул</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Delete session</source>
        <translation>Удалить сеанс</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>MeshDownloader</name>
    <message>
        <source>#ChooseModelPath</source>
        <translation>Выберите, куда сохранить модель</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#SKUCheckProblem</source>
        <translation>Не удалось проверить артикул в облаке.</translation>
    </message>
    <message>
        <source>#CantDeleteModel</source>
        <translation>Не удалось удалить модель с этим артикулом.</translation>
    </message>
    <message>
        <source>#ReplacedModelKept</source>
        <translation>Модель с артикулом %1 осталась в вашем аккаунте без изменений.</translation>
    </message>
    <message>
        <source>#ReplacementOldModelKept</source>
        <translation>Новая модель загружена без артикула %1: модель, которой он принадлежит, удалить не удалось.</translation>
    </message>
    <message>
        <source>#ReplacementSkuNotSet</source>
        <translation>Модель с артикулом %1 удалена, но присвоить этот артикул новой модели не удалось.</translation>
    </message>
    <message>
        <source>#ReplacementUnfinished</source>
        <translation>Новая модель загружена без артикула %1: облако не сообщило, удалена ли модель, которой он принадлежал. Замена будет завершена при следующем входе в аккаунт.</translation>
    </message>
    <message>
        <source>#EditSkuNotSet</source>
        <translation>Модель «%1», которой принадлежал артикул %2, удалена, но присвоить этот артикул модели «%3» не удалось: сейчас артикул %2 не принадлежит ни одной модели. Модель «%3» получит его при следующем входе в аккаунт.</translation>
    </message>
    <message>
        <source>#UploadTurnedOutWhole</source>
        <translation>Модель «%1» всё же есть в вашем аккаунте: загрузка, о которой вам сообщили, что она не завершилась, сохранила все файлы модели, и модель оставлена. Её страница:</translation>
    </message>
    <message>
        <source>#EmptyModelMayBeInAccount</source>
        <translation>Загрузка «%1» %2 прервалась, не дождавшись ответа облака, и облако могло создать для неё пустую модель. Отличить её от других ваших моделей с этим названием не удалось, поэтому ничего не удалено. Найдите в списке моделей аккаунта модель «%1», созданную в это время, без содержимого, и удалите её там.</translation>
    </message>
    <message>
        <source>#ReplacementLeftAsEdited</source>
        <translation>Замена модели с артикулом %1 не завершена: с тех пор модели в вашем аккаунте были изменены, поэтому ничего не удалено и не перенесено.</translation>
    </message>
    <message>
        <source>#ReplacementModelHoldsSku</source>
        <translation>У модели «%1» артикул %2.</translation>
    </message>
    <message>
        <source>#ReplacementModelHoldsNoSku</source>
        <translation>У модели «%1» нет артикула.</translation>
    </message>
    <message>
        <source>#ReplacementModelGone</source>
        <translation>Модели «%1» больше нет в вашем аккаунте.</translation>
    </message>
    <message>
        <source>#ReplacementSkuHeldElsewhere</source>
        <translation>Артикул %1 принадлежит модели «%2».</translation>
    </message>
    <message>
        <source>#ReplacementSkuFree</source>
        <translation>Артикул %1 не принадлежит ни одной модели.</translation>
    </message>
    <message>
        <source>#UserTokenProblem</source>
        <translation>Учётную запись выбранного токена нельзя использовать. Войдите снова или выберите другую учётную запись.</translation>
    </message>
    <message>
        <source>#ClientTokenRefused</source>
        <translation>Облако отклонило этот токен. Проверьте токен и введите его снова.</translation>
    </message>
    <message>
        <source>#UntitledModel</source>
        <translation>Моя 3D-модель</translation>
    </message>
    <message>
        <source>#CantWaitForExport</source>
        <translation>Ожидание экспорта прервано.</translation>
    </message>
    <message>
        <source>#BackgroundUploaded</source>
        <translation>Фоновое изображение загружено.</translation>
    </message>
    <message>
        <source>#ImportMeshWarning</source>
        <translation>Импортированные модели показываются как есть: большие или повреждённые файлы могут открываться долго или не открыться. Вопросы? Напишите на %1.</translation>
    </message>
    <message>
        <source>Mesh files</source>
        <translation>Файлы моделей</translation>
    </message>
    <message>
        <source>Video files</source>
        <translation>Видеофайлы</translation>
    </message>
    <message>
        <source>Do you want to restore the mesh? All modifications will be lost.</source>
        <translation>Восстановить исходную модель? Все изменения будут потеряны.</translation>
    </message>
    <message>
        <source>#DoYouWantLogOut</source>
        <translation>Выйти из учётной записи?</translation>
    </message>
    <message>
        <source>#PlansNotAvailable</source>
        <translation>Тарифные планы сейчас недоступны. Попробуйте позже.</translation>
    </message>
    <message>
        <source>#FileListEmpty</source>
        <translation>Список файлов пуст.</translation>
    </message>
    <message>
        <source>#CantOpenVideo</source>
        <translation>Не удалось открыть видео.</translation>
    </message>
    <message>
        <source>#HEVCLongProcessing</source>
        <translation>Этот 3D-вид создан из видео HEVC (H.265). Экспорт займёт много времени. Продолжить?</translation>
    </message>
    <message>
        <source>#VideosAreDifferent</source>
        <translation>Видео различаются размером, поворотом или форматом пикселей и не могут составить один 3D-вид.</translation>
    </message>
    <message>
        <source>#VideoFileSaveSuccess</source>
        <translation>Видеофайл сохранён.</translation>
    </message>
    <message>
        <source>Choose video path</source>
        <translation>Выберите видеофайл</translation>
    </message>
    <message>
        <source>#HEVCWindowsError</source>
        <translation>Это видео в формате HEVC (H.265), который система не может декодировать. Установите декодер HEVC (см. %1) или перекодируйте видео в H.264.</translation>
    </message>
    <message>
        <source>#videoprocessingerror</source>
        <translation>Не удалось обработать видео. Напишите нам: %1.</translation>
    </message>
    <message>
        <source>#ChooseMeshFile</source>
        <translation>Выберите файл модели</translation>
    </message>
    <message>
        <source>#ChoosePhotos</source>
        <translation>Выберите фотографии</translation>
    </message>
    <message>
        <source>#ImportPhotosHint</source>
        <translation>Выберите не меньше двух фотографий объекта.</translation>
    </message>
    <message>
        <source>#FilenamesAreNotUnique</source>
        <translation>Файлы с такими именами уже есть в списке.</translation>
    </message>
    <message>
        <source>reg_logout_from_revidovuz</source>
        <translation>Вы вышли из учётной записи.</translation>
    </message>
</context>
<context>
    <name>ChooseImportWay</name>
    <message>
        <source>#ImportFilesDescription</source>
        <translation>Выберите, из чего создать 3D-вид.</translation>
    </message>
    <message>
        <source>Import Files</source>
        <translation>Импорт файлов</translation>
    </message>
    <message>
        <source>Browse files</source>
        <translation>Выбрать файлы</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Create a 3D view
 from images</source>
        <translation>Создать 3D-вид
 из изображений</translation>
    </message>
    <message>
        <source>Create a 3D view
 from OBJ or STL</source>
        <translation>Создать 3D-вид
 из OBJ или STL</translation>
    </message>
</context>
<context>
    <name>vexavideoshiftdialog</name>
    <message>
        <source>vexavideoshiftdialog</source>
        <translation>Сдвиг видео</translation>
    </message>
    <message>
        <source>#AlignModeTip</source>
        <translation>Перетащите кадр, чтобы предметы совпали</translation>
    </message>
</context>
<context>
    <name>ChooseExportWay</name>
    <message>
        <source>#ExportPhotos</source>
        <translation>Фотографии 3D-вида</translation>
    </message>
    <message>
        <source>#ExportVideos</source>
        <translation>Видео 3D-вида</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Export photo</source>
        <translation>Экспорт фото</translation>
    </message>
    <message>
        <source>Export video</source>
        <translation>Экспорт видео</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VideosLoader</name>
    <message>
        <source>#CheckVideosOrder</source>
        <translation>Проверьте порядок видео</translation>
    </message>
</context>
<context>
    <name>FilesSortView</name>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VexaAccount</name>
    <message>
        <source>Account</source>
        <translation>Учётная запись</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>VexaSettings</name>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Data folders</source>
        <translation>Папки данных</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>VexaHelp</name>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>ImportPhotosSortList</name>
    <message>
        <source>Please check the order of your photos</source>
        <translation>Проверьте порядок фотографий</translation>
    </message>
    <message>
        <source>Total: %1 files</source>
        <translation>Всего файлов: %1</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Вверх</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Вниз</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Добавить файлы</translation>
    </message>
    <message>
        <source>Remove files</source>
        <translation>Удалить файлы</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>Vexa3DViewEditor</name>
    <message>
        <source>Total: %1 files</source>
        <translation>Всего файлов: %1</translation>
    </message>
</context>
<context>
    <name>BackgroundColorSelection</name>
    <message>
        <source>#BackgroundColorTitle</source>
        <translation>Некоторые фотографии прозрачны. Выберите цвет фона за объектом.</translation>
    </message>
    <message>
        <source>#BackgroundColorWindowTitle</source>
        <translation>Цвет фона</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ViewMeasurements</name>
    <message>
        <source>Triangles</source>
        <translation>Треугольники</translation>
    </message>
    <message>
        <source>Vertices</source>
        <translation>Вершины</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Длина</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>mm</source>
        <translation>мм</translation>
    </message>
    <message>
        <source>cm</source>
        <translation>см</translation>
    </message>
    <message>
        <source>inch</source>
        <translation>дюйм.</translation>
    </message>
    <message>
        <source>Can&apos;t calculate</source>
        <translation>невозможно вычислить</translation>
    </message>
    <message>
        <source>Neck</source>
        <translation>Шея</translation>
    </message>
    <message>
        <source>Shoulders</source>
        <translation>Плечи</translation>
    </message>
    <message>
        <source>Chest</source>
        <translation>Грудь</translation>
    </message>
    <message>
        <source>Left arm</source>
        <translation>Левая рука</translation>
    </message>
    <message>
        <source>Right arm</source>
        <translation>Правая рука</translation>
    </message>
    <message>
        <source>Waist</source>
        <translation>Талия</translation>
    </message>
    <message>
        <source>Hips</source>
        <translation>Бёдра</translation>
    </message>
    <message>
        <source>Left leg</source>
        <translation>Левая нога</translation>
    </message>
    <message>
        <source>Right leg</source>
        <translation>Правая нога</translation>
    </message>
    <message>
        <source>Left wrist</source>
        <translation>Левое запястье</translation>
    </message>
    <message>
        <source>Right wrist</source>
        <translation>Правое запястье</translation>
    </message>
</context>
<context>
    <name>VexaChooseScanMode</name>
    <message>
        <source>3D Scanning mode</source>
        <translation>Режим 3D-сканирования</translation>
    </message>
    <message>
        <source>Please select 3D Scanning mode</source>
        <translation>Выберите режим 3D-сканирования</translation>
    </message>
    <message>
        <source>Head</source>
        <translation>Голова</translation>
    </message>
    <message>
        <source> Full Body</source>
        <translation> Во весь рост</translation>
    </message>
    <message>
        <source> Object</source>
        <translation> Предмет</translation>
    </message>
</context>
<context>
    <name>VexaChooseTurntableMode</name>
    <message>
        <source>Turntable mode</source>
        <translation>Режим поворотного стола</translation>
    </message>
    <message>
        <source>Please select Turntable mode</source>
        <translation>Выберите режим поворотного стола</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Общий</translation>
    </message>
    <message>
        <source>Shoe</source>
        <translation>Обувь</translation>
    </message>
    <message>
        <source>Highres</source>
        <translation>Высокое разрешение</translation>
    </message>
    <message>
        <source>Toy</source>
        <translation>Игрушка</translation>
    </message>
</context>
<context>
    <name>VexaSensorCalibration</name>
    <message>
        <source>Camera Calibration</source>
        <translation>Калибровка камер</translation>
    </message>
    <message>
        <source>Diameter:</source>
        <translation>Диаметр:</translation>
    </message>
    <message>
        <source>0 mm/0 inch</source>
        <translation>0 мм/0 дюйм</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сбросить</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#DefaultProfileItem</source>
        <translation>По умолчанию</translation>
    </message>
    <message>
        <source>#SaveChangesQuestion</source>
        <translation>Сохранить изменения?</translation>
    </message>
    <message>
        <source>#AreYouSureQuestion</source>
        <translation>Вы уверены? Изменения будут потеряны.</translation>
    </message>
    <message>
        <source>#UpdateProfilesQuestion</source>
        <translation>Пресеты на этом компьютере отличаются от пресетов в облаке. Какие из них оставить?</translation>
    </message>
    <message>
        <source>#ProfilesSuccessfullyUpdated</source>
        <translation>Пресеты обновлены из облака.</translation>
    </message>
    <message>
        <source>#ProfilesUpdatingFailed</source>
        <translation>Не удалось обновить пресеты из облака. Пресеты на этом компьютере сохранены.</translation>
    </message>
    <message>
        <source>#ProfilesSuccessfullyUploaded</source>
        <translation>Пресеты загружены в облако.</translation>
    </message>
    <message>
        <source>#ProfilesUploadingFailed</source>
        <translation>Не удалось загрузить пресеты в облако.</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Low Camera</source>
        <translation>Нижняя камера</translation>
    </message>
    <message>
        <source>Middle Camera</source>
        <translation>Средняя камера</translation>
    </message>
    <message>
        <source>High Camera</source>
        <translation>Верхняя камера</translation>
    </message>
    <message>
        <source>Base Camera</source>
        <translation>Базовая камера</translation>
    </message>
    <message>
        <source>Target Camera</source>
        <translation>Целевая камера</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>rebuild</source>
        <translation>Перестроить</translation>
    </message>
    <message>
        <source>back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>vertices</source>
        <translation>вершин</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>Remeshing</source>
        <translation>Перестроение сетки</translation>
    </message>
    <message>
        <source>The mesh has some non-manifold elements. Remove them?</source>
        <translation>В модели есть неманифолдные элементы. Удалить их?</translation>
    </message>
    <message>
        <source>This option is not available for textured meshes yet, texture will be removed. Do you want to continue?</source>
        <translation>Для моделей с текстурой это пока недоступно: текстура будет удалена. Продолжить?</translation>
    </message>
    <message>
        <source>Processing was canceled</source>
        <translation>Обработка отменена</translation>
    </message>
    <message>
        <source>Can&apos;t perform remeshing: the mesh is empty</source>
        <translation>Перестроить сетку нельзя: модель пуста</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>Сведения</translation>
    </message>
    <message>
        <source>SKU: %1</source>
        <translation>Артикул: %1</translation>
    </message>
    <message>
        <source>SKU: N\A</source>
        <translation>Артикул: нет</translation>
    </message>
    <message>
        <source>#TextureAlignmentWarning</source>
        <translation>Выравнивание текстуры занимает заметно больше времени и может сместить текстуру на тонких частях модели. Проверьте результат перед экспортом.</translation>
    </message>
</context>
<context>
    <name>VexaExportOptions</name>
    <message>
        <source>Options</source>
        <translation>Параметры</translation>
    </message>
    <message>
        <source>Format: </source>
        <translation>Формат: </translation>
    </message>
    <message>
        <source>Mesh details:</source>
        <translation>Детализация:</translation>
    </message>
    <message>
        <source>Polycount:</source>
        <translation>Полигоны:</translation>
    </message>
    <message>
        <source>vertices</source>
        <translation>вершин</translation>
    </message>
    <message>
        <source>Recommended</source>
        <translation>Рекомендуется</translation>
    </message>
    <message>
        <source>Texture size:</source>
        <translation>Размер текстуры:</translation>
    </message>
    <message>
        <source>Texture quality:</source>
        <translation>Качество текстуры:</translation>
    </message>
    <message>
        <source>Texture aligment:</source>
        <translation>Выравнивание текстуры:</translation>
    </message>
    <message>
        <source>Texture denoising:</source>
        <translation>Шумоподавление:</translation>
    </message>
    <message>
        <source>Pedestal:</source>
        <translation>Подставка:</translation>
    </message>
    <message>
        <source>Fit in texture size</source>
        <translation>Вписать в размер текстуры</translation>
    </message>
    <message>
        <source>Turntable cut</source>
        <translation>Обрезка по столу</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>VERY LOW</source>
        <translation>ОЧЕНЬ НИЗКАЯ</translation>
    </message>
    <message>
        <source>LOW</source>
        <translation>НИЗКАЯ</translation>
    </message>
    <message>
        <source>MIDDLE</source>
        <translation>СРЕДНЯЯ</translation>
    </message>
    <message>
        <source>HIGH</source>
        <translation>ВЫСОКАЯ</translation>
    </message>
    <message>
        <source>VERY HIGH</source>
        <translation>ОЧЕНЬ ВЫСОКАЯ</translation>
    </message>
    <message>
        <source>RETEXTURE</source>
        <translation>ПЕРЕТЕКСТУРИРОВАТЬ</translation>
    </message>
    <message>
        <source> NORMAL</source>
        <translation> ОБЫЧНОЕ</translation>
    </message>
    <message>
        <source> HIGH</source>
        <translation> ВЫСОКОЕ</translation>
    </message>
    <message>
        <source> ULTRA</source>
        <translation> ЛУЧШЕЕ</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>ВКЛ</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>ВЫКЛ</translation>
    </message>
</context>
<context>
    <name>VexaExportFormat</name>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Export 3D Model</source>
        <translation>Экспорт 3D-модели</translation>
    </message>
    <message>
        <source>#ExportFormatDescription</source>
        <translation>Выберите формат файла экспортируемой модели.</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>fb_description</source>
        <translation>Сделано в Revidovuz Studio</translation>
    </message>
    <message>
        <source>twt_description</source>
        <translation>Мой 3D-скан, сделанный в Revidovuz Studio</translation>
    </message>
    <message>
        <source>sf_title</source>
        <translation>3D-скан из Revidovuz Studio</translation>
    </message>
    <message>
        <source>sf_description</source>
        <translation>Эта модель отсканирована и обработана в Revidovuz Studio.</translation>
    </message>
</context>
<context>
    <name>VexaShareDialog</name>
    <message>
        <source>TITLE:</source>
        <translation>ЗАГОЛОВОК:</translation>
    </message>
    <message>
        <source>DESCRIPTION:</source>
        <translation>ОПИСАНИЕ:</translation>
    </message>
    <message>
        <source>Enter your SketchFab API Token</source>
        <translation>Введите API-токен SketchFab</translation>
    </message>
    <message>
        <source>Sketchfab API token from your profile</source>
        <translation>API-токен Sketchfab из вашего профиля</translation>
    </message>
    <message>
        <source>Public</source>
        <translation>Публично</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Приватно</translation>
    </message>
    <message>
        <source>Note: Private sharing works only for PRO Sketchfab accounts </source>
        <translation>Примечание: приватная публикация доступна только для PRO-аккаунтов Sketchfab </translation>
    </message>
    <message>
        <source>Share</source>
        <translation>Поделиться</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VexaVideoShare</name>
    <message>
        <source>Video description</source>
        <translation>Описание видео</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>Playback duration (sec)</source>
        <translation>Длительность воспроизведения (с)</translation>
    </message>
    <message>
        <source>Add Logo</source>
        <translation>Добавить логотип</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ChooseFbAccount</name>
    <message>
        <source>Specify the account you want to use </source>
        <translation>Выберите учётную запись для публикации</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ChooseSocialNetwork</name>
    <message>
        <source>Share Video</source>
        <translation>Поделиться видео</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#AddNewTokenItem</source>
        <translation>Добавить клиентский аккаунт...</translation>
    </message>
    <message>
        <source>#CurrentTokenItem</source>
        <translation>Мой аккаунт</translation>
    </message>
    <message>
        <source>#TokenAlreadyExists</source>
        <translation>Аккаунт с таким именем уже есть. Выберите другое имя.</translation>
    </message>
    <message>
        <source>#DeleteTokenQuestion</source>
        <translation>Удалить выбранный клиентский аккаунт с этой станции?</translation>
    </message>
    <message>
        <source>#AccountShoudntBeEmpty</source>
        <translation>Введите имя аккаунта.</translation>
    </message>
    <message>
        <source>#TokenShouldntBeEmpty</source>
        <translation>Введите токен.</translation>
    </message>
    <message>
        <source>#AddTokenDescription</source>
        <translation>Введите имя аккаунта и токен доступа, полученный от владельца аккаунта. Тогда модели можно будет загружать в этот аккаунт.</translation>
    </message>
    <message>
        <source>Can&apos;t add token. Please try one more time.</source>
        <translation>Не удалось добавить токен. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Can&apos;t edit token. Please try one more time.</source>
        <translation>Не удалось изменить токен. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>Can&apos;t add new token. Please try one more time.</source>
        <translation>Не удалось добавить новый токен. Попробуйте ещё раз.</translation>
    </message>
</context>
<context>
    <name>UserTokens</name>
    <message>
        <source>UserTokens</source>
        <translation>Клиентские аккаунты</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Изменить</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
</context>
<context>
    <name>AddClientToken</name>
    <message>
        <source>Add client token</source>
        <translation>Добавить клиентский токен</translation>
    </message>
    <message>
        <source>Add Account</source>
        <translation>Добавить аккаунт</translation>
    </message>
    <message>
        <source>Edit Account</source>
        <translation>Изменить аккаунт</translation>
    </message>
    <message>
        <source>Account name</source>
        <translation>Имя аккаунта</translation>
    </message>
    <message>
        <source>Token</source>
        <translation>Токен</translation>
    </message>
</context>
<context>
    <name>UploadDialog</name>
    <message>
        <source>#BackgroundHint</source>
        <translation>Загрузите изображение JPG или PNG, которое будет фоном модели</translation>
    </message>
    <message>
        <source>#RemainingCharacters</source>
        <translation>Осталось символов: %1</translation>
    </message>
    <message>
        <source>Upload to Cloud</source>
        <translation>Загрузка в облако</translation>
    </message>
    <message>
        <source>Upload on cloud</source>
        <translation>Загрузка в облако</translation>
    </message>
    <message>
        <source>Some beautiful description</source>
        <translation>Опишите модель</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>SKU</source>
        <translation>Артикул</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Доступ</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Описание</translation>
    </message>
    <message>
        <source>2000 characters remaining</source>
        <translation>Осталось символов: 2000</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Теги</translation>
    </message>
    <message>
        <source>Tip: Use "," as a divider</source>
        <translation>Совет: разделяйте теги запятой «,»</translation>
    </message>
    <message>
        <source>Zoom options</source>
        <translation>Масштабирование</translation>
    </message>
    <message>
        <source>Enable HD Zoom</source>
        <translation>Включить HD-масштаб</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>Включить</translation>
    </message>
    <message>
        <source>Background image</source>
        <translation>Фоновое изображение</translation>
    </message>
    <message>
        <source>Upload image</source>
        <translation>Загрузить изображение</translation>
    </message>
    <message>
        <source>Remove image</source>
        <translation>Удалить изображение</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Цвет фона</translation>
    </message>
    <message>
        <source>Upload to account</source>
        <translation>Загрузить в аккаунт</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Дополнительно</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VexaUploadDlg</name>
    <message>
        <source>#UploadDescription</source>
        <translation>Опишите модель и выберите, кому она будет доступна.</translation>
    </message>
    <message>
        <source>#UpdateDescription</source>
        <translation>Измените сведения о модели в облаке.</translation>
    </message>
    <message>
        <source>Upload to Cloud</source>
        <translation>Загрузка в облако</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Загрузить</translation>
    </message>
    <message>
        <source>Update info</source>
        <translation>Обновление сведений</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Edit properties</source>
        <translation>Изменить свойства</translation>
    </message>
</context>
<context>
    <name>AdvancedUploadOptions</name>
    <message>
        <source>#AdvancedUploadSettingsTitle</source>
        <translation>Дополнительные настройки загрузки</translation>
    </message>
    <message>
        <source>#FillBackgroundWithColor</source>
        <translation>Заполнить фон цветом</translation>
    </message>
    <message>
        <source>#UseMasksFromImportedFiles</source>
        <translation>Маски из импортированных файлов</translation>
    </message>
    <message>
        <source>#UseMasksFromARContent</source>
        <translation>Маски из AR-контента</translation>
    </message>
    <message>
        <source>Advanced settings</source>
        <translation>Дополнительные настройки</translation>
    </message>
    <message>
        <source>Rotation mode</source>
        <translation>Режим вращения</translation>
    </message>
    <message>
        <source>Full rotation time:</source>
        <translation>Время полного оборота:</translation>
    </message>
    <message>
        <source>15 sec</source>
        <translation>15 с</translation>
    </message>
    <message>
        <source>2 sec</source>
        <translation>2 с</translation>
    </message>
    <message>
        <source>60 sec</source>
        <translation>60 с</translation>
    </message>
    <message>
        <source>Upload AR hologram</source>
        <translation>Загрузить AR-голограмму</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>AdvancedUploadOptionsView</name>
    <message>
        <source>#RotationModeLoop</source>
        <translation>По кругу</translation>
    </message>
    <message>
        <source>#RotationModeOnce</source>
        <translation>Один раз</translation>
    </message>
    <message>
        <source>#RotationModeBoomerang</source>
        <translation>Туда и обратно</translation>
    </message>
    <message>
        <source>Full rotation time</source>
        <translation>Время полного оборота</translation>
    </message>
</context>
<context>
    <name>UploadDialogPresenter</name>
    <message>
        <source>#ChooseBackImage</source>
        <translation>Выберите фоновое изображение</translation>
    </message>
</context>
<context>
    <name>VexaUpdateAccessDlg</name>
    <message>
        <source>Change Listing Type</source>
        <translation>Изменить тип доступа</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Upload on the Cloud</source>
        <translation>Загрузить в облако</translation>
    </message>
    <message>
        <source>Download from the Cloud</source>
        <translation>Скачать из облака</translation>
    </message>
</context>
<context>
    <name>EmailWindowClass</name>
    <message>
        <source>E-mail address</source>
        <translation>Адрес электронной почты</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Отправить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VexaEmbedCode</name>
    <message>
        <source>Embed code</source>
        <translation>Код для вставки</translation>
    </message>
    <message>
        <source>Get embed code</source>
        <translation>Получить код для вставки</translation>
    </message>
    <message>
        <source>Copy code</source>
        <translation>Копировать код</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Ширина</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Высота</translation>
    </message>
    <message>
        <source>Horizontal UI padding</source>
        <translation>Горизонтальный отступ интерфейса</translation>
    </message>
    <message>
        <source>Vertical UI padding</source>
        <translation>Вертикальный отступ интерфейса</translation>
    </message>
    <message>
        <source>of embedded window (px or %)</source>
        <translation>встроенного окна (px или %)</translation>
    </message>
    <message>
        <source>(left, right)</source>
        <translation>(слева, справа)</translation>
    </message>
    <message>
        <source>(top, bottom)</source>
        <translation>(сверху, снизу)</translation>
    </message>
    <message>
        <source>Auto-start player</source>
        <translation>Автозапуск плеера</translation>
    </message>
    <message>
        <source>Enable zoom</source>
        <translation>Разрешить масштаб</translation>
    </message>
    <message>
        <source>Show logo</source>
        <translation>Показывать логотип</translation>
    </message>
    <message>
        <source>Close button </source>
        <translation>Кнопка закрытия </translation>
    </message>
    <message>
        <source>Player settings</source>
        <translation>Настройки плеера</translation>
    </message>
    <message>
        <source>Auto-rotate</source>
        <translation>Автовращение</translation>
    </message>
    <message>
        <source>Auto-rotate options</source>
        <translation>Параметры автовращения</translation>
    </message>
    <message>
        <source>Auto-rotate button</source>
        <translation>Кнопка автовращения</translation>
    </message>
    <message>
        <source>Hide hints</source>
        <translation>Скрыть подсказки</translation>
    </message>
    <message>
        <source>Zoom quality</source>
        <translation>Качество масштаба</translation>
    </message>
    <message>
        <source>Enable product url</source>
        <translation>Ссылка на товар</translation>
    </message>
    <message>
        <source>Product URL here...</source>
        <translation>Ссылка на товар...</translation>
    </message>
    <message>
        <source>Hide fullscreen</source>
        <translation>Скрыть полный экран</translation>
    </message>
    <message>
        <source>Settings button</source>
        <translation>Кнопка настроек</translation>
    </message>
    <message>
        <source>Zoom button</source>
        <translation>Кнопка масштаба</translation>
    </message>
    <message>
        <source>AR button</source>
        <translation>Кнопка AR</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>AutoRotateOptions</name>
    <message>
        <source>Auto-rotate options</source>
        <translation>Параметры автовращения</translation>
    </message>
    <message>
        <source>Set turn-around time, direction, lag time</source>
        <translation>Задайте время оборота, направление и задержку</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Delay</source>
        <translation>Задержка</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>Направление</translation>
    </message>
    <message>
        <source>Clockwise</source>
        <translation>По часовой стрелке</translation>
    </message>
    <message>
        <source>Counter clockwise</source>
        <translation>Против часовой стрелки</translation>
    </message>
    <message>
        <source>Reset options</source>
        <translation>Сбросить параметры</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>BatchModel</name>
    <message>
        <source>File</source>
        <translation>Файл</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Папка</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Название</translation>
    </message>
    <message>
        <source>SKU</source>
        <translation>Артикул</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Доступ</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Тип</translation>
    </message>
    <message>
        <source>Private</source>
        <translation>Частный</translation>
    </message>
    <message>
        <source>Unlisted</source>
        <translation>По ссылке</translation>
    </message>
    <message>
        <source>Public</source>
        <translation>Открытый</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>Движение</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Статичный</translation>
    </message>
</context>
<context>
    <name>ExportPhoto</name>
    <message>
        <source>Export photo</source>
        <translation>Экспорт фото</translation>
    </message>
    <message>
        <source>Multiple angles export</source>
        <translation>Экспорт нескольких ракурсов</translation>
    </message>
    <message>
        <source>Reset to default folders</source>
        <translation>Сбросить к папке по умолчанию</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ExportPhotoDialog</name>
    <message>
        <source>Export photo</source>
        <translation>Экспорт фото</translation>
    </message>
    <message>
        <source>Photo dimensions</source>
        <translation>Размеры фото</translation>
    </message>
</context>
<context>
    <name>MultipleAngles</name>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
    <message>
        <source>Select folders for each angle</source>
        <translation>Выбрать папку для каждого ракурса</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#ChooseExportedImagePath</source>
        <translation>Выберите папку для экспортируемых фото</translation>
    </message>
    <message>
        <source>#ExportPhotoCantAccessFolders</source>
        <translation>Некоторые выбранные папки недоступны.</translation>
    </message>
    <message>
        <source>#ExportPhotoSelectFoldersAgain</source>
        <translation>Пожалуйста, выберите папки снова.</translation>
    </message>
    <message>
        <source>#ExportPhotoDuplicatesInDirectory</source>
        <translation>Эти фото уже существуют и будут заменены:</translation>
    </message>
    <message>
        <source>#ExportPhotoNameWithAngle</source>
        <translation>%1(ракурс %2)</translation>
    </message>
</context>
<context>
    <name>VexaExportFormat</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#OrbFusionMeshErrorNoData</source>
        <translation>Не удалось построить модель: нет данных сканирования.</translation>
    </message>
    <message>
        <source>#MeshSaveQuestion</source>
        <translation>Сохранить изменения модели?</translation>
    </message>
    <message>
        <source>#MsgForSearchingTurntable</source>
        <translation>Поиск поворотного стола. Стол должен быть пустым и стоять перед сенсором.</translation>
    </message>
</context>
<context>
    <name>UploadDialogView</name>
    <message>
        <source>Account</source>
        <translation>Аккаунт</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>reg_reset_password</source>
        <translation>Сбросить пароль?</translation>
    </message>
    <message>
        <source>#EnterYourEmail</source>
        <translation>Введите адрес электронной почты.</translation>
    </message>
    <message>
        <source>reg_check_emal_for_password</source>
        <translation>Проверьте почту: мы отправили ссылку для сброса пароля.</translation>
    </message>
    <message>
        <source>#TrySignIn</source>
        <translation>Попробуйте войти в учётную запись.</translation>
    </message>
    <message>
        <source>#TokenExpiredPleaseSignIn</source>
        <translation>Срок действия сеанса истёк.\nВойдите снова.</translation>
    </message>
    <message>
        <source>#CannotMakePayment</source>
        <translation>Оплата сейчас невозможна.\nПопробуйте позже.</translation>
    </message>
    <message>
        <source>#PaymentPageNotOnPaymentHost</source>
        <translation>Страница оплаты находится не по адресу платёжной службы, поэтому она не открыта.</translation>
    </message>
    <message>
        <source>#EnterUsername</source>
        <translation>Выберите имя пользователя (от 3 до 30 латинских букв, цифр, точек или подчёркиваний):</translation>
    </message>
    <message>
        <source>#WrongAliasFormat</source>
        <translation>Имя пользователя может состоять только из 3–30 латинских букв, цифр, точек и подчёркиваний.</translation>
    </message>
    <message>
        <source>reg_check_emal_to_activate</source>
        <translation>Проверьте почту, чтобы активировать учётную запись.</translation>
    </message>
    <message>
        <source>Invalid passcode or recovery code</source>
        <translation>Неверный код или код восстановления</translation>
    </message>
    <message>
        <source>In order to proceed enter 6-digit code generated by Google Authenticator App or a recovery code</source>
        <translation>Чтобы продолжить, введите 6-значный код из приложения Google Authenticator или код восстановления</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Forgot your password?</source>
        <translation>Забыли пароль?</translation>
    </message>
    <message>
        <source>Save password</source>
        <translation>Сохранить пароль</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Skip and work offline</source>
        <translation>Пропустить и работать без входа</translation>
    </message>
</context>
<context>
    <name>Vexa3DModel</name>
    <message>
        <source>Revidovuz Depth Studio</source>
        <translation>Revidovuz Depth Studio</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Human Scan</source>
        <translation>Сканировать человека</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#OrbPrivacyNoticeAboutFace</source>
        <translation>При сканировании записывается ваше лицо. Запись остаётся на этом компьютере, пока вы ею не поделитесь.</translation>
    </message>
    <message>
        <source>calibrate:recalibrate</source>
        <translation>Этот датчик уже откалиброван для поворотного стола. Откалибровать заново?</translation>
    </message>
    <message>
        <source>#SelfieTip</source>
        <translation>Смотрите прямо в камеру и не двигайтесь.</translation>
    </message>
    <message>
        <source>#DSLRWarning</source>
        <translation>Подключён фотоаппарат. Не выключайте его и снимите крышку объектива на время сканирования.</translation>
    </message>
    <message>
        <source>#LookCalibrationTutorial</source>
        <translation>Откалибровать фотоаппарат вместе с датчиком глубины сейчас?</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#AspectRatioCrop</source>
        <translation>Соотношение сторон обрезки</translation>
    </message>
    <message>
        <source>ClockwiseQuestion</source>
        <translation>Было выбрано вращение против часовой стрелки, но платформа вращалась по часовой. Оставить порядок фотографий как есть?</translation>
    </message>
    <message>
        <source>NotClockwiseQuestion</source>
        <translation>Было выбрано вращение по часовой стрелке, но платформа вращалась против часовой. Развернуть вращение объекта?</translation>
    </message>
    <message>
        <source>#OrbSave3DViewBeforeExitQuestion</source>
        <translation>В 3D-виде есть несохранённые изменения. Сохранить перед выходом?</translation>
    </message>
    <message>
        <source>#OrbSaveQuestion</source>
        <translation>Результат не сохранён. Сохранить его?</translation>
    </message>
    <message>
        <source>#OrbSaveBeforeExitQuestion</source>
        <translation>Результат не сохранён. Сохранить его перед выходом?</translation>
    </message>
</context>
<context>
    <name>VexaCropView</name>
    <message>
        <source>VexaCropView</source>
        <translation>VexaCropView</translation>
    </message>
    <message>
        <source>Aspect ratio for cropping</source>
        <translation>Соотношение сторон обрезки</translation>
    </message>
    <message>
        <source>x</source>
        <translation>x</translation>
    </message>
</context>
<context>
    <name>Vexa3DViewEditor</name>
    <message>
        <source>Vexa3DViewEditor</source>
        <translation>Vexa3DViewEditor</translation>
    </message>
    <message>
        <source>White Balance</source>
        <translation>Баланс белого</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>Температура</translation>
    </message>
    <message>
        <source>Tint</source>
        <translation>Оттенок</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Фон</translation>
    </message>
    <message>
        <source>Set white point</source>
        <translation>Точка белого</translation>
    </message>
    <message>
        <source>Set black point</source>
        <translation>Точка чёрного</translation>
    </message>
    <message>
        <source>Background color</source>
        <translation>Цвет фона</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Сбросить</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Цвета</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Яркость</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Контраст</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Насыщенность</translation>
    </message>
    <message>
        <source>Sharpness</source>
        <translation>Резкость</translation>
    </message>
    <message>
        <source>Vibrance</source>
        <translation>Сочность</translation>
    </message>
    <message>
        <source>Paintbrush</source>
        <translation>Кисть</translation>
    </message>
    <message>
        <source>Paint</source>
        <translation>Рисовать</translation>
    </message>
    <message>
        <source>Eraser</source>
        <translation>Ластик</translation>
    </message>
    <message>
        <source>White paintbrush</source>
        <translation>Белая кисть</translation>
    </message>
    <message>
        <source>Black paintbrush</source>
        <translation>Чёрная кисть</translation>
    </message>
    <message>
        <source>Brush radius</source>
        <translation>Радиус кисти</translation>
    </message>
    <message>
        <source>Erase all</source>
        <translation>Стереть всё</translation>
    </message>
    <message>
        <source>Adjustments</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Curves</source>
        <translation>Кривые</translation>
    </message>
    <message>
        <source>Levels</source>
        <translation>Уровни</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Готово</translation>
    </message>
</context>
<context>
    <name>VexaSignIn</name>
    <message>
        <source>E-mail</source>
        <translation>Эл. почта</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Save password</source>
        <translation>Сохранить пароль</translation>
    </message>
    <message>
        <source>Forgot your password?</source>
        <translation>Забыли пароль?</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>Sign up</source>
        <translation>Зарегистрироваться</translation>
    </message>
    <message>
        <source>Skip and work offline</source>
        <translation>Пропустить и работать офлайн</translation>
    </message>
    <message>
        <source>#ClickToEnterViaSocialNetworks</source>
        <translation>Входили через социальную сеть? Нажмите здесь</translation>
    </message>
    <message>
        <source>Connect devices</source>
        <translation>Подключить устройства</translation>
    </message>
    <message>
        <source>Proxy settings</source>
        <translation>Настройки прокси</translation>
    </message>
    <message>
        <source>(turned off)</source>
        <translation>(выключен)</translation>
    </message>
    <message>
        <source>(turned on)</source>
        <translation>(включён)</translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>#LoginHint</source>
        <translation>Эл. почта или имя пользователя</translation>
    </message>
</context>
<context>
    <name>signinviasocialnetworks</name>
    <message>
        <source>#SocialLogin</source>
        <translation>Вход через социальные сети</translation>
    </message>
    <message>
        <source>#SocialLoginMessage</source>
        <translation>&lt;p %1&gt;Вход через социальные сети доступен только на &lt;a href="%2"&gt;веб-платформе&lt;/a&gt;. Войдите там, задайте пароль в настройках учётной записи и используйте здесь свою эл. почту и этот пароль. Если что-то не получается, &lt;a href="%3"&gt;напишите нам&lt;/a&gt;.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>InternetOptions</name>
    <message>
        <source>Internet Options</source>
        <translation>Настройки подключения</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Отключён</translation>
    </message>
    <message>
        <source>System proxy</source>
        <translation>Системный прокси</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Пользователь</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Waiting for connection</source>
        <translation>Ожидание соединения</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>#VideoRecordingFailed</source>
        <translation>Не удалось записать видео. Убедитесь, что камера в режиме видеозаписи и на карте памяти есть место.</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#3DViewRecordingHint</source>
        <translation>Поставьте объект на поворотный стол и запустите стол. Нажмите OK, когда будете готовы к записи. Снимайте объект примерно полтора полных оборота.</translation>
    </message>
    <message>
        <source>#3DViewInstructions</source>
        <translation>Примеры видео и инструкции по записи 3D View: %1</translation>
    </message>
    <message>
        <source>#3DViewNoCanon</source>
        <translation>Камера не подключена. 3D View можно сделать и так: снимите видео вращающегося объекта и откройте его кнопкой импорта видео в главном окне.</translation>
    </message>
</context>
<context>
    <name>VexaCameraSettings</name>
    <message>
        <source>VexaPhotoCameraSettings</source>
        <translation>VexaPhotoCameraSettings</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Режим</translation>
    </message>
    <message>
        <source>ISO</source>
        <translation>ISO</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>Экспозиция</translation>
    </message>
    <message>
        <source>Shutter</source>
        <translation>Выдержка</translation>
    </message>
    <message>
        <source>Aperture</source>
        <translation>Диафрагма</translation>
    </message>
    <message>
        <source>AF</source>
        <translation>АФ</translation>
    </message>
    <message>
        <source>White Balance</source>
        <translation>Баланс белого</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Профиль</translation>
    </message>
</context>
<context>
    <name>CanonValues</name>
    <message>
        <source>Unknown</source>
        <translation>Неизвестно</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Программа</translation>
    </message>
    <message>
        <source>Tv</source>
        <translation>Tv</translation>
    </message>
    <message>
        <source>Av</source>
        <translation>Av</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Ручной</translation>
    </message>
    <message>
        <source>Bulb</source>
        <translation>Ручная выдержка</translation>
    </message>
    <message>
        <source>A_DEP</source>
        <translation>A-DEP</translation>
    </message>
    <message>
        <source>DEP</source>
        <translation>DEP</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Пользовательский</translation>
    </message>
    <message>
        <source>Lock</source>
        <translation>Блокировка</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Полный автомат</translation>
    </message>
    <message>
        <source>NightPortrait</source>
        <translation>Ночной портрет</translation>
    </message>
    <message>
        <source>Sports</source>
        <translation>Спорт</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Портрет</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Пейзаж</translation>
    </message>
    <message>
        <source>Closeup</source>
        <translation>Макро</translation>
    </message>
    <message>
        <source>FlashOff</source>
        <translation>Без вспышки</translation>
    </message>
    <message>
        <source>CreativeAuto</source>
        <translation>Творческий автомат</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Видео</translation>
    </message>
    <message>
        <source>PhotoInMovie</source>
        <translation>Фото при видеосъёмке</translation>
    </message>
    <message>
        <source>SceneIntelligentAuto</source>
        <translation>Интеллектуальный автомат</translation>
    </message>
    <message>
        <source>NightScenes</source>
        <translation>Ночные сцены</translation>
    </message>
    <message>
        <source>BacklitScenes</source>
        <translation>Контровой свет</translation>
    </message>
    <message>
        <source>SCN</source>
        <translation>SCN</translation>
    </message>
    <message>
        <source>Children</source>
        <translation>Дети</translation>
    </message>
    <message>
        <source>Food</source>
        <translation>Еда</translation>
    </message>
    <message>
        <source>CandlelightPortraits</source>
        <translation>Портрет при свечах</translation>
    </message>
    <message>
        <source>CreativeFilter</source>
        <translation>Творческие фильтры</translation>
    </message>
    <message>
        <source>RoughMonoChrome</source>
        <translation>Зернистый Ч/Б</translation>
    </message>
    <message>
        <source>SoftFocus</source>
        <translation>Мягкий фокус</translation>
    </message>
    <message>
        <source>ToyCamera</source>
        <translation>Игрушечная камера</translation>
    </message>
    <message>
        <source>Fisheye</source>
        <translation>Рыбий глаз</translation>
    </message>
    <message>
        <source>WaterColor</source>
        <translation>Акварель</translation>
    </message>
    <message>
        <source>Miniature</source>
        <translation>Миниатюра</translation>
    </message>
    <message>
        <source>Hdr_Standard</source>
        <translation>HDR: стандартный</translation>
    </message>
    <message>
        <source>Hdr_Vivid</source>
        <translation>HDR: яркий</translation>
    </message>
    <message>
        <source>Hdr_Bold</source>
        <translation>HDR: насыщенный</translation>
    </message>
    <message>
        <source>Hdr_Embossed</source>
        <translation>HDR: рельефный</translation>
    </message>
    <message>
        <source>Movie_Fantasy</source>
        <translation>Видео: фантазия</translation>
    </message>
    <message>
        <source>Movie_Old</source>
        <translation>Видео: старое кино</translation>
    </message>
    <message>
        <source>Movie_Memory</source>
        <translation>Видео: воспоминание</translation>
    </message>
    <message>
        <source>Movie_DirectMono</source>
        <translation>Видео: драматический Ч/Б</translation>
    </message>
    <message>
        <source>Movie_Mini</source>
        <translation>Видео: миниатюра</translation>
    </message>
    <message>
        <source>White balance copied from another image</source>
        <translation>Баланс белого скопирован с другого снимка</translation>
    </message>
    <message>
        <source>Setting the white balance by clicking image coordinates</source>
        <translation>Баланс белого по точке на снимке</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Авто</translation>
    </message>
    <message>
        <source>Daylight</source>
        <translation>Дневной свет</translation>
    </message>
    <message>
        <source>Cloudy</source>
        <translation>Облачно</translation>
    </message>
    <message>
        <source>Tangsten</source>
        <translation>Лампы накаливания</translation>
    </message>
    <message>
        <source>Fluorescent</source>
        <translation>Флуоресцентные лампы</translation>
    </message>
    <message>
        <source>Flash</source>
        <translation>Вспышка</translation>
    </message>
    <message>
        <source>Manual (set by shooting a white card or paper)</source>
        <translation>Ручной (по снимку белого листа)</translation>
    </message>
    <message>
        <source>Shade</source>
        <translation>Тень</translation>
    </message>
    <message>
        <source>Color temperature</source>
        <translation>Цветовая температура</translation>
    </message>
    <message>
        <source>Custom white balance: PC-1</source>
        <translation>Пользовательский баланс белого: PC-1</translation>
    </message>
    <message>
        <source>Custom white balance: PC-2</source>
        <translation>Пользовательский баланс белого: PC-2</translation>
    </message>
    <message>
        <source>Custom white balance: PC-3</source>
        <translation>Пользовательский баланс белого: PC-3</translation>
    </message>
    <message>
        <source>Custom white balance: PC-4</source>
        <translation>Пользовательский баланс белого: PC-4</translation>
    </message>
    <message>
        <source>Custom white balance: PC-5</source>
        <translation>Пользовательский баланс белого: PC-5</translation>
    </message>
    <message>
        <source>Manual 2</source>
        <translation>Ручной 2</translation>
    </message>
    <message>
        <source>Manual 3</source>
        <translation>Ручной 3</translation>
    </message>
    <message>
        <source>Manual 4</source>
        <translation>Ручной 4</translation>
    </message>
    <message>
        <source>Manual 5</source>
        <translation>Ручной 5</translation>
    </message>
    <message>
        <source>AwbWhite</source>
        <translation>Авто (приоритет белого)</translation>
    </message>
</context>
<context>
    <name>Vexa3DViewDialog</name>
    <message>
        <source>Clockwise Rotation</source>
        <translation>По часовой стрелке</translation>
    </message>
</context>
<context>
    <name>Vexa3DView</name>
    <message>
        <source>Orbiquant Revidovuz Studio</source>
        <translation>Orbiquant Revidovuz Studio</translation>
    </message>
</context>
<context>
    <name>VexaShowView</name>
    <message>
        <source>VexaShowView</source>
        <translation>VexaShowView</translation>
    </message>
    <message>
        <source>ICON</source>
        <translation>ICON</translation>
    </message>
</context>
<context>
    <name>VexaShowViewSettings</name>
    <message>
        <source>VexaShowViewSettings</source>
        <translation>VexaShowViewSettings</translation>
    </message>
    <message>
        <source>Set Start Frame</source>
        <translation>Задать начальный кадр</translation>
    </message>
    <message>
        <source>Reset View</source>
        <translation>Сбросить вид</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Zoom In</source>
        <translation>Увеличить</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Уменьшить</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#StartFrameIsSelected</source>
        <translation>Начальный кадр 3D-вида выбран.</translation>
    </message>
    <message>
        <source>#OrbSave3DViewQuestion</source>
        <translation>Сохранить изменения 3D-вида?</translation>
    </message>
    <message>
        <source>#CantSavePhoto</source>
        <translation>Не удалось сохранить фотографию.</translation>
    </message>
    <message>
        <source>#ARInvalidBoundary</source>
        <translation>Маски AR не задают границу объекта.</translation>
    </message>
    <message>
        <source>#InvalidLinksData</source>
        <translation>Облако вернуло неверные ссылки для загрузки.</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Video Player</source>
        <translation>Видеопроигрыватель</translation>
    </message>
    <message>
        <source>Make sure that you recorded 1.2 spins for the best result</source>
        <translation>Для лучшего результата снимите 1,2 оборота</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>turntable_tutorial:step1</source>
        <translation>Подключите 3D-сенсор к компьютеру и дождитесь появления изображения.</translation>
    </message>
    <message>
        <source>turntable_tutorial:step2</source>
        <translation>Поставьте поворотный стол на ровную поверхность перед сенсором.</translation>
    </message>
    <message>
        <source>turntable_tutorial:step3</source>
        <translation>Поставьте объект в центр поворотного стола.</translation>
    </message>
    <message>
        <source>turntable_tutorial:step4</source>
        <translation>Направьте сенсор на объект с расстояния около 40 см, чуть сверху.</translation>
    </message>
    <message>
        <source>turntable_tutorial:step5</source>
        <translation>Нажмите «Старт», чтобы начать сканирование.</translation>
    </message>
    <message>
        <source>turntable_tutorial:step6</source>
        <translation>Дождитесь полного оборота стола; не двигайте сенсор.</translation>
    </message>
    <message>
        <source>turntable_tutorial:step7</source>
        <translation>Проверьте 3D-модель и при необходимости отредактируйте её.</translation>
    </message>
    <message>
        <source>turntable_tutorial:step8</source>
        <translation>Сохраните модель или поделитесь ею.</translation>
    </message>
    <message>
        <source>head_scan_tutorial:step1</source>
        <translation>Сядьте лицом к сенсору на расстоянии около 50 см.</translation>
    </message>
    <message>
        <source>head_scan_tutorial:step2</source>
        <translation>Держите голову неподвижно и смотрите прямо.</translation>
    </message>
    <message>
        <source>head_scan_tutorial:step3</source>
        <translation>Медленно ведите сенсор вокруг головы с одной стороны на другую.</translation>
    </message>
    <message>
        <source>head_scan_tutorial:step4</source>
        <translation>Отсканируйте также макушку и затылок.</translation>
    </message>
    <message>
        <source>head_scan_tutorial:step5</source>
        <translation>Проверьте 3D-модель головы.</translation>
    </message>
    <message>
        <source>body_scan_tutorial:step1</source>
        <translation>Встаньте лицом к сенсору на расстоянии около 1,5 м.</translation>
    </message>
    <message>
        <source>body_scan_tutorial:step2</source>
        <translation>Немного отведите руки от тела.</translation>
    </message>
    <message>
        <source>body_scan_tutorial:step3</source>
        <translation>Встаньте в центр поворотного стола или на отмеченное место.</translation>
    </message>
    <message>
        <source>body_scan_tutorial:step4</source>
        <translation>Медленно поворачивайтесь на месте или дайте столу повернуть вас.</translation>
    </message>
    <message>
        <source>body_scan_tutorial:step5</source>
        <translation>Ведите сенсор от головы вниз к ногам.</translation>
    </message>
    <message>
        <source>body_scan_tutorial:step6</source>
        <translation>Проверьте 3D-модель тела.</translation>
    </message>
    <message>
        <source>object_scan_tutorial:step1</source>
        <translation>Поставьте объект перед сенсором.</translation>
    </message>
    <message>
        <source>object_scan_tutorial:step2</source>
        <translation>Поставьте объект на поворотный стол для ровного сканирования.</translation>
    </message>
    <message>
        <source>object_scan_tutorial:step3</source>
        <translation>Следите, чтобы весь объект был в поле зрения сенсора.</translation>
    </message>
    <message>
        <source>object_scan_tutorial:step4</source>
        <translation>Медленно поворачивайте объект, пока он не сделает полный оборот.</translation>
    </message>
    <message>
        <source>object_scan_tutorial:step5</source>
        <translation>Проверьте 3D-модель объекта.</translation>
    </message>
    <message>
        <source>dslr_scan_tutorial:step1</source>
        <translation>Подключите фотокамеру к компьютеру и включите её.</translation>
    </message>
    <message>
        <source>dslr_scan_tutorial:step2</source>
        <translation>Откалибруйте камеру по напечатанной доске.</translation>
    </message>
    <message>
        <source>dslr_scan_tutorial:step3</source>
        <translation>Направьте камеру на объект.</translation>
    </message>
    <message>
        <source>dslr_scan_tutorial:step5</source>
        <translation>Делайте снимки, пока стол поворачивается.</translation>
    </message>
    <message>
        <source>dslr_scan_tutorial:step6</source>
        <translation>Проверьте снимки на экране.</translation>
    </message>
    <message>
        <source>dslr_scan_tutorial:step7</source>
        <translation>Постройте 3D-модель по снимкам.</translation>
    </message>
</context>
<context>
    <name>VexaTutorialDialog</name>
    <message>
        <source>Turntable Tutorial</source>
        <translation>Обучение: поворотный стол</translation>
    </message>
    <message>
        <source>Prev</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Пропустить</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Заголовок</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#NoPaymentTransactions</source>
        <translation>В вашей учётной записи пока нет платежей.</translation>
    </message>
    <message>
        <source>#PleaseChooseTransaction</source>
        <translation>Отметьте платежи, для которых нужны счета.</translation>
    </message>
    <message>
        <source>#NoPaymentDetails</source>
        <translation>У этого платежа нет суммы, поэтому счёта для него нет:</translation>
    </message>
    <message>
        <source>#InvoiceCantBeGenerated</source>
        <translation>Счёт для «%1» не удаётся сформировать.</translation>
    </message>
    <message>
        <source>#InvoiceDownloadedSuccessfully</source>
        <translation>Счёт для «%1» сохранён.</translation>
    </message>
    <message>
        <source>#ChooseInvoicePath</source>
        <translation>Выберите, куда сохранить счёт</translation>
    </message>
    <message>
        <source>Adobe PDF Files</source>
        <translation>Файлы Adobe PDF</translation>
    </message>
    <message>
        <source>Can't save the file</source>
        <translation>Не удаётся сохранить файл</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Downloading failed</source>
        <translation>Загрузка не удалась</translation>
    </message>
</context>
<context>
    <name>VexaBuyExtraModels</name>
    <message>
        <source>Buy extra models</source>
        <translation>Купить дополнительные модели</translation>
    </message>
    <message>
        <source>Number of models:</source>
        <translation>Количество моделей:</translation>
    </message>
    <message>
        <source>Total price:</source>
        <translation>Итоговая цена:</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Купить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>PaymentHistoryView</name>
    <message>
        <source>Your Payment History</source>
        <translation>История ваших платежей</translation>
    </message>
    <message>
        <source>History period</source>
        <translation>Период истории</translation>
    </message>
    <message>
        <source>#PaymentHistoryDescription</source>
        <translation>Отметьте платежи и нажмите «Счёт», чтобы сохранить их счета.</translation>
    </message>
    <message>
        <source>Invoice</source>
        <translation>Счёт</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>PaymentHistoryPresenter</name>
    <message>
        <source>Approved</source>
        <translation>Одобрен</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>Отменён</translation>
    </message>
    <message>
        <source>Suspended</source>
        <translation>Приостановлен</translation>
    </message>
    <message>
        <source>Reactivated</source>
        <translation>Возобновлён</translation>
    </message>
    <message>
        <source>Refunded</source>
        <translation>Возвращён</translation>
    </message>
    <message>
        <source>Partially refunded</source>
        <translation>Частично возвращён</translation>
    </message>
    <message>
        <source>Completed</source>
        <translation>Выполнен</translation>
    </message>
</context>
<context>
    <name>VexaAccount</name>
    <message>
        <source>Buy extra models</source>
        <translation>Купить дополнительные модели</translation>
    </message>
    <message>
        <source>Payment history</source>
        <translation>История платежей</translation>
    </message>
</context>
<context>
    <name>VexaUploadProgress</name>
    <message>
        <source>VexaUploadProgress</source>
        <translation>Ход загрузки</translation>
    </message>
    <message>
        <source>Current:</source>
        <translation>Текущий:</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Всего:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TranslatorStatus</name>
    <message>
        <source>Upload canceled by user</source>
        <translation>Загрузка отменена пользователем</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>#CantOpenVideo</source>
        <translation>Не удалось открыть видео.</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Can't load materials</source>
        <translation>Не удалось загрузить материалы</translation>
    </message>
    <message>
        <source>The print service address is not set up</source>
        <translation>Адрес сервиса 3D-печати не настроен</translation>
    </message>
    <message>
        <source>The print service sent an unreadable reply</source>
        <translation>Сервис 3D-печати прислал нечитаемый ответ</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#CommercialUsageQuestion</source>
        <translation>Вы публикуете модель для коммерческого использования?\nКоммерческое: модель готовит облако для вашей учётной записи.\nНекоммерческое: скан публикуется вместе с подставкой.</translation>
    </message>
</context>
<context>
    <name>VexaBatchDialog</name>
    <message>
        <source>3D Scanning mode</source>
        <translation>Режим 3D-сканирования</translation>
    </message>
    <message>
        <source>Add selected</source>
        <translation>Добавить выбранные</translation>
    </message>
    <message>
        <source>Add all list</source>
        <translation>Добавить весь список</translation>
    </message>
    <message>
        <source>Processing list</source>
        <translation>Список обработки</translation>
    </message>
    <message>
        <source>Check all</source>
        <translation>Выбрать все</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Удалить все</translation>
    </message>
    <message>
        <source>Selected items:</source>
        <translation>Выбрано элементов:</translation>
    </message>
    <message>
        <source>Upload to account</source>
        <translation>Загрузить в аккаунт</translation>
    </message>
    <message>
        <source>Overwrite if SKU already exists</source>
        <translation>Перезаписать, если артикул уже существует</translation>
    </message>
    <message>
        <source>Enable zoom</source>
        <translation>Включить масштабирование</translation>
    </message>
    <message>
        <source>Enable HD zoom</source>
        <translation>Включить HD-масштабирование</translation>
    </message>
    <message>
        <source>Apply Preset</source>
        <translation>Применить пресет</translation>
    </message>
</context>
<context>
    <name>BatchView</name>
    <message>
        <source>Selected items:</source>
        <translation>Выбрано элементов:</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Пакетная обработка</translation>
    </message>
</context>
<context>
    <name>BatchLogModel</name>
    <message>
        <source>Model</source>
        <translation>Модель</translation>
    </message>
    <message>
        <source>SKU</source>
        <translation>Артикул</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Статус</translation>
    </message>
    <message>
        <source>Additional Info</source>
        <translation>Дополнительная информация</translation>
    </message>
</context>
<context>
    <name>VexaBatchLog</name>
    <message>
        <source>Batch Processing</source>
        <translation>Пакетная обработка</translation>
    </message>
    <message>
        <source>Batch processing</source>
        <translation>Пакетная обработка</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>TranslatorStatus</name>
    <message>
        <source>Uploaded</source>
        <translation>Загружено</translation>
    </message>
    <message>
        <source>Imported</source>
        <translation>Импортировано</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Пропущено</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Не выполнено</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>Отменено</translation>
    </message>
    <message>
        <source>Preset has been applied</source>
        <translation>Пресет применён</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>Link copied</source>
        <translation>Ссылка скопирована</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#PublicProfile</source>
        <translation>Публичный профиль:</translation>
    </message>
    <message>
        <source>#SubscriptionExpired</source>
        <translation>Срок вашей подписки истёк. Продлите её на странице тарифов, прежде чем покупать дополнительные модели.</translation>
    </message>
    <message>
        <source>#CancelSubscriptionQuestion</source>
        <translation>Вы действительно хотите отменить подписку?</translation>
    </message>
    <message>
        <source>#FreeAccountActivated</source>
        <translation>Бесплатный тариф активирован.</translation>
    </message>
    <message>
        <source>reg_info_updated</source>
        <translation>Данные учётной записи обновлены.</translation>
    </message>
    <message>
        <source>reg_password_changed</source>
        <translation>Пароль изменён.</translation>
    </message>
</context>
<context>
    <name>VexaAccount</name>
    <message>
        <source>Edit Account</source>
        <translation>Изменить данные</translation>
    </message>
    <message>
        <source>Next payment date:</source>
        <translation>Дата следующего платежа:</translation>
    </message>
    <message>
        <source>Subscription Plans</source>
        <translation>Тарифные планы</translation>
    </message>
    <message>
        <source>Find the right pricing plan for your business</source>
        <translation>Выберите тариф, подходящий вашему бизнесу</translation>
    </message>
    <message>
        <source>Monthly Pricing</source>
        <translation>Оплата помесячно</translation>
    </message>
    <message>
        <source>Annual Pricing</source>
        <translation>Оплата за год</translation>
    </message>
    <message>
        <source>#AccountsTermsText</source>
        <translation>* Каждый просмотр сверх месячного лимита оплачивается отдельно. ** Бизнес-тарифы включают приоритетную поддержку.</translation>
    </message>
    <message>
        <source>#AccountsTermsNote</source>
        <translation>Дополнительный просмотр стоит %1 на тарифе Premium и %2 на тарифе Business.</translation>
    </message>
    <message>
        <source>See your payment history</source>
        <translation>История платежей</translation>
    </message>
    <message>
        <source>Close window</source>
        <translation>Закрыть окно</translation>
    </message>
    <message>
        <source>Log out</source>
        <translation>Выйти</translation>
    </message>
    <message>
        <source>#AvailableModelsCount</source>
        <translation>Доступно моделей: %1</translation>
    </message>
    <message>
        <source>#SubscriptionExpired_next_payment_label</source>
        <translation>Срок подписки истёк</translation>
    </message>
    <message>
        <source>#PricePerMonth</source>
        <translation>$%1 в месяц</translation>
    </message>
    <message>
        <source>#PricePerYear</source>
        <translation>$%1 в год</translation>
    </message>
    <message>
        <source>Enterprise</source>
        <translation>Enterprise</translation>
    </message>
    <message>
        <source>Get a quote</source>
        <translation>По запросу</translation>
    </message>
    <message>
        <source>Unlimited</source>
        <translation>Без ограничений</translation>
    </message>
    <message>
        <source>High traffic volume</source>
        <translation>Большой объём трафика</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Текущий</translation>
    </message>
    <message>
        <source>Activate</source>
        <translation>Активировать</translation>
    </message>
    <message>
        <source>Buy</source>
        <translation>Купить</translation>
    </message>
    <message>
        <source>Contact us</source>
        <translation>Связаться с нами</translation>
    </message>
    <message>
        <source>Show all features</source>
        <translation>Все возможности</translation>
    </message>
    <message>
        <source>Number of views</source>
        <translation>Количество 3D View</translation>
    </message>
    <message>
        <source>Includes views/month</source>
        <translation>Просмотров в месяц</translation>
    </message>
    <message>
        <source>No logo and 'Powered by
Orbiquant' watermark</source>
        <translation>Без логотипа и водяного знака
«Powered by Orbiquant»</translation>
    </message>
    <message>
        <source>Private and Unlisted 3D Views</source>
        <translation>Приватные и скрытые 3D View</translation>
    </message>
    <message>
        <source>HD Zoom</source>
        <translation>HD-увеличение</translation>
    </message>
    <message>
        <source>Orbiquant.AI analytics</source>
        <translation>Аналитика Orbiquant.AI</translation>
    </message>
    <message>
        <source>Disable the logo for video export
to social media</source>
        <translation>Видео для соцсетей
без логотипа</translation>
    </message>
    <message>
        <source>Player customization</source>
        <translation>Настройка плеера</translation>
    </message>
    <message>
        <source>AR integration</source>
        <translation>Интеграция AR</translation>
    </message>
    <message>
        <source>SDK/API access for automatic
synchronization with online stores</source>
        <translation>Доступ к SDK/API для синхронизации
с интернет-магазинами</translation>
    </message>
</context>
<context>
    <name>VexaEditAccountInfo</name>
    <message>
        <source>Account</source>
        <translation>Учётная запись</translation>
    </message>
    <message>
        <source>Personal information</source>
        <translation>Личные данные</translation>
    </message>
    <message>
        <source>Company information</source>
        <translation>Данные компании</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Website URL</source>
        <translation>Адрес сайта</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Имя пользователя</translation>
    </message>
    <message>
        <source>E-mail address</source>
        <translation>Адрес электронной почты</translation>
    </message>
    <message>
        <source>Bio</source>
        <translation>О себе</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Фамилия</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Дата рождения</translation>
    </message>
    <message>
        <source>#BirthdayNote</source>
        <translation>Дата рождения нужна, чтобы подтвердить, что вы достигли нужного возраста.</translation>
    </message>
    <message>
        <source>#PersonalInfoNote</source>
        <translation>Личные данные не показываются в публичном профиле.</translation>
    </message>
    <message>
        <source>Company name</source>
        <translation>Название компании</translation>
    </message>
    <message>
        <source>Company e-mail</source>
        <translation>Почта компании</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Телефон</translation>
    </message>
    <message>
        <source>Long description</source>
        <translation>Подробное описание</translation>
    </message>
    <message>
        <source>2000 characters remaining</source>
        <translation>Осталось 2000 символов</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Страна</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Штат</translation>
    </message>
    <message>
        <source>ZIP code</source>
        <translation>Почтовый индекс</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Город</translation>
    </message>
    <message>
        <source>Address line 1</source>
        <translation>Адрес, строка 1</translation>
    </message>
    <message>
        <source>Address line 2</source>
        <translation>Адрес, строка 2</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VexaChangePassword</name>
    <message>
        <source>Change Password</source>
        <translation>Смена пароля</translation>
    </message>
    <message>
        <source>Change password</source>
        <translation>Сменить пароль</translation>
    </message>
    <message>
        <source>Current password*</source>
        <translation>Текущий пароль*</translation>
    </message>
    <message>
        <source>New password*</source>
        <translation>Новый пароль*</translation>
    </message>
    <message>
        <source>New password repeat*</source>
        <translation>Повторите новый пароль*</translation>
    </message>
    <message>
        <source>Forgot your password?</source>
        <translation>Забыли пароль?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VexaSettings</name>
    <message>
        <source>Account Details</source>
        <translation>Данные учётной записи</translation>
    </message>
    <message>
        <source>Change password</source>
        <translation>Сменить пароль</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#NoCloudModels</source>
        <translation>В вашей облачной учётной записи пока нет моделей.</translation>
    </message>
    <message>
        <source>#DeleteModelQuestion</source>
        <translation>Удалить выбранную модель из облака?</translation>
    </message>
    <message>
        <source>#DeleteModelsQuestion</source>
        <translation>Удалить %1 выбранных моделей из облака?</translation>
    </message>
    <message>
        <source>#ModelsInfoUpdatingFailed</source>
        <translation>Не удалось обновить сведения о модели.</translation>
    </message>
    <message>
        <source>#ModelInfoSuccessfullyUpdated</source>
        <translation>Сведения о модели обновлены.</translation>
    </message>
    <message>
        <source>#ModelsInfoSuccessfullyUpdated</source>
        <translation>Сведения о моделях обновлены.</translation>
    </message>
    <message>
        <source>#CantUpdateAccountInformation</source>
        <translation>Не удалось обновить сведения об учётной записи.\nПовторите попытку позже.</translation>
    </message>
    <message>
        <source>Can't get embed code</source>
        <translation>Не удалось получить код для встраивания</translation>
    </message>
</context>
<context>
    <name>VexaCloudBrowser</name>
    <message>
        <source>Cloud Browser</source>
        <translation>Облачное хранилище</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Экспорт</translation>
    </message>
    <message>
        <source>Embed</source>
        <translation>Встроить</translation>
    </message>
    <message>
        <source>Edit properties</source>
        <translation>Изменить свойства</translation>
    </message>
    <message>
        <source>Open URL</source>
        <translation>Открыть ссылку</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Video generator has already started</source>
        <translation>Создание видео уже запущено</translation>
    </message>
    <message>
        <source>Loop detection error:
</source>
        <translation>Ошибка поиска оборота:
</translation>
    </message>
    <message>
        <source>#CantOpenVideoForSlicing</source>
        <translation>Не удаётся открыть видео для создания ролика</translation>
    </message>
    <message>
        <source>Video writer can't open path: </source>
        <translation>Не удаётся открыть файл для записи видео: </translation>
    </message>
    <message>
        <source>Can't initialize video writer:
</source>
        <translation>Не удаётся подготовить запись видео:
</translation>
    </message>
    <message>
        <source>Writing frames failed</source>
        <translation>Не удалось записать кадры</translation>
    </message>
    <message>
        <source>Can't save video</source>
        <translation>Не удаётся сохранить видео</translation>
    </message>
</context>
<context>
    <name>ProgressPlate</name>
    <message>
        <source>#VideoSlicing</source>
        <translation>Выбор кадров одного оборота</translation>
    </message>
    <message>
        <source>#VideoFramesWriting</source>
        <translation>Запись видеоролика</translation>
    </message>
</context>
<context>
    <name>BatchView</name>
    <message>
        <source>Current:</source>
        <translation>Текущий:</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Всего:</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#EmptyProcessingList</source>
        <translation>Список обработки пуст.</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Calibration failed</source>
        <translation>Калибровка не удалась</translation>
    </message>
    <message>
        <source>Can't retrieve intrinsics of device %s</source>
        <translation>Не удалось получить внутренние параметры устройства %s</translation>
    </message>
    <message>
        <source>Invalid devices</source>
        <translation>Недопустимые устройства</translation>
    </message>
    <message>
        <source>Different frame counts</source>
        <translation>Разное количество кадров</translation>
    </message>
    <message>
        <source>No frames in video</source>
        <translation>В видео нет кадров</translation>
    </message>
    <message>
        <source>No frames with chessboard corners</source>
        <translation>Нет кадров с углами шахматной доски</translation>
    </message>
    <message>
        <source>Point counts different</source>
        <translation>Количество точек различается</translation>
    </message>
    <message>
        <source>Can't add transform pair</source>
        <translation>Не удалось добавить пару преобразований</translation>
    </message>
    <message>
        <source>No frames with corners</source>
        <translation>Нет кадров с углами</translation>
    </message>
    <message>
        <source>Can't find points</source>
        <translation>Не удалось найти точки</translation>
    </message>
    <message>
        <source>No color calibration info</source>
        <translation>Нет данных калибровки цвета</translation>
    </message>
    <message>
        <source>Invalid points count</source>
        <translation>Недопустимое количество точек</translation>
    </message>
    <message>
        <source>Invalid device</source>
        <translation>Недопустимое устройство</translation>
    </message>
    <message>
        <source>Invalid device info</source>
        <translation>Недопустимые данные устройства</translation>
    </message>
    <message>
        <source>Can't save ddm file %s</source>
        <translation>Не удалось сохранить файл ddm %s</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>calibrate:err_NoFrameFromSensor</source>
        <translation>Снимок не удался: нет кадра с сенсора.</translation>
    </message>
    <message>
        <source>calibrate:err_NoFrameFromCanon</source>
        <translation>Снимок не удался: нет снимка с камеры Canon.</translation>
    </message>
    <message>
        <source>calibrate:err_NoCornersOnColorSensor</source>
        <translation>Снимок не удался: доска не найдена на цветном изображении сенсора.</translation>
    </message>
    <message>
        <source>calibrate:err_NoCornersOnDepthSensor</source>
        <translation>Снимок не удался: доска не найдена на карте глубины сенсора.</translation>
    </message>
    <message>
        <source>calibrate:err_NoCornersOnCanon</source>
        <translation>Снимок не удался: доска не найдена на снимке Canon.</translation>
    </message>
    <message>
        <source>calibrate:complete_bad_calibration</source>
        <translation>Калибровка не удалась. Попробуйте ещё раз.</translation>
    </message>
    <message>
        <source>calibrate:complete_success</source>
        <translation>Калибровка завершена.</translation>
    </message>
    <message>
        <source>calibrate:complete_Intrinsic_bad_calibration</source>
        <translation>Калибровка объектива камеры не удалась.</translation>
    </message>
    <message>
        <source>calibrate:complete_Extrinsic_bad_calibration</source>
        <translation>Не удалось определить положение камеры относительно сенсора.</translation>
    </message>
    <message>
        <source>calibrate:complete_Intrinsic_success</source>
        <translation>Объектив камеры откалиброван.</translation>
    </message>
    <message>
        <source>calibrate:complete_Extrinsic_success</source>
        <translation>Положение камеры относительно сенсора определено.</translation>
    </message>
    <message>
        <source>calibrate:before_calibrate</source>
        <translation>Поставьте распечатанную доску перед камерой и сенсором и нажмите «Старт».</translation>
    </message>
    <message>
        <source>#PrintBoard</source>
        <translation>Распечатайте калибровочную доску из открывшейся папки в масштабе 100%.</translation>
    </message>
    <message>
        <source>#CanonCalibrationFail</source>
        <translation>Калибровка камеры Canon не удалась. После закрытия сообщения начнётся новая калибровка.</translation>
    </message>
    <message>
        <source>#CanonCalibrationSuccess</source>
        <translation>Камера Canon откалибрована.</translation>
    </message>
    <message>
        <source>Canon Calibration</source>
        <translation>Калибровка Canon</translation>
    </message>
</context>
<context>
    <name>VexaCameraCalibration</name>
    <message>
        <source>Camera Calibration</source>
        <translation>Калибровка камеры</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Заголовок</translation>
    </message>
    <message>
        <source>statusShotCount</source>
        <translation>statusShotCount</translation>
    </message>
    <message>
        <source>statusShotTimer</source>
        <translation>statusShotTimer</translation>
    </message>
    <message>
        <source>statusError</source>
        <translation>statusError</translation>
    </message>
</context>
<context>
    <name>VexaPaperSize</name>
    <message>
        <source>Paper Size </source>
        <translation>Размер бумаги </translation>
    </message>
    <message>
        <source>Please, choose your calibration paper size</source>
        <translation>Выберите размер бумаги для калибровочной доски</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>B4</source>
        <translation>B4</translation>
    </message>
    <message>
        <source>Custom size</source>
        <translation>Свой размер</translation>
    </message>
    <message>
        <source>Square's size (mm)</source>
        <translation>Размер клетки (мм)</translation>
    </message>
    <message>
        <source>Marker's size (mm)</source>
        <translation>Размер маркера (мм)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>AutoSiginSucceeded</source>
        <translation>Вы вошли в новую учётную запись.</translation>
    </message>
</context>
<context>
    <name>TwoFactorVerification</name>
    <message>
        <source>Enter your verification code</source>
        <translation>Введите код подтверждения</translation>
    </message>
    <message>
        <source>Code</source>
        <translation>Код</translation>
    </message>
    <message>
        <source>Two-factor verification is enabled on your account. You'll get a text message from Instagram with your verification code.
If you didn't get the code, you can try one more time</source>
        <translation>На вашей учётной записи включена двухфакторная проверка. Instagram пришлёт вам SMS с кодом подтверждения.
Если код не пришёл, можно запросить его ещё раз</translation>
    </message>
    <message>
        <source> after %1 sec</source>
        <translation> через %1 с</translation>
    </message>
    <message>
        <source>Get code</source>
        <translation>Получить код</translation>
    </message>
    <message>
        <source>Verify</source>
        <translation>Подтвердить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>The code shouldn't be empty</source>
        <translation>Код не должен быть пустым</translation>
    </message>
</context>
<context>
    <name>SimpleRegistration</name>
    <message>
        <source>Registration</source>
        <translation>Регистрация</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Регистрация</translation>
    </message>
    <message>
        <source>First name*</source>
        <translation>Имя*</translation>
    </message>
    <message>
        <source>Last name*</source>
        <translation>Фамилия*</translation>
    </message>
    <message>
        <source>E-mail*</source>
        <translation>Эл. почта*</translation>
    </message>
    <message>
        <source>Repeat e-mail*</source>
        <translation>Повторите эл. почту*</translation>
    </message>
    <message>
        <source>User name*</source>
        <translation>Имя пользователя*</translation>
    </message>
    <message>
        <source>Sign up</source>
        <translation>Зарегистрироваться</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>SimpleSignIn</name>
    <message>
        <source>Sign In</source>
        <translation>Вход</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Sign in</source>
        <translation>Войти</translation>
    </message>
    <message>
        <source>First time</source>
        <translation>Впервые</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>Пропустить</translation>
    </message>
</context>
<context>
    <name>VexaOrderPrinting</name>
    <message>
        <source>Dialog</source>
        <translation>Диалог</translation>
    </message>
    <message>
        <source>Scale</source>
        <translation>Масштаб</translation>
    </message>
    <message>
        <source>Price:</source>
        <translation>Цена:</translation>
    </message>
    <message>
        <source>Make Order</source>
        <translation>Оформить заказ</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Incorrect preview data</source>
        <translation>Неверные данные предпросмотра</translation>
    </message>
</context>
<context>
    <name>vexaPrivacyPolicy</name>
    <message>
        <source>Privacy Policy</source>
        <translation>Политика конфиденциальности</translation>
    </message>
    <message>
        <source>I accept</source>
        <translation>Я принимаю</translation>
    </message>
    <message>
        <source>I do not accept</source>
        <translation>Я не принимаю</translation>
    </message>
</context>
<context>
    <name>VexaRegDialog</name>
    <message>
        <source>Registration</source>
        <translation>Регистрация</translation>
    </message>
    <message>
        <source>Sign Up</source>
        <translation>Регистрация</translation>
    </message>
    <message>
        <source>Choose a username</source>
        <translation>Выберите имя пользователя</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Дата рождения</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Имя</translation>
    </message>
    <message>
        <source>#BirthdayNote</source>
        <translation>Дата рождения нужна, чтобы убедиться, что вы достигли возраста, с которого можно пользоваться сервисом.</translation>
    </message>
    <message>
        <source>E-mail address</source>
        <translation>Адрес электронной почты</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Пароль</translation>
    </message>
    <message>
        <source>Repeat password</source>
        <translation>Повторите пароль</translation>
    </message>
    <message>
        <source>Already have an account?</source>
        <translation>Уже есть аккаунт?</translation>
    </message>
    <message>
        <source>Sign in here</source>
        <translation>Войдите здесь</translation>
    </message>
    <message>
        <source>Sign up</source>
        <translation>Зарегистрироваться</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#PasswordHint</source>
        <translation>от %1 до %2 символов</translation>
    </message>
    <message>
        <source>#PrivacyText</source>
        <translation>Я соглашаюсь с &lt;a href="%1" style="%4"&gt;политикой конфиденциальности&lt;/a&gt; и &lt;a href="%2" style="%4"&gt;условиями использования&lt;/a&gt; и принимаю &lt;a href="%3" style="%4"&gt;политику использования cookie&lt;/a&gt;</translation>
    </message>
    <message>
        <source>#PrivacyTextRu</source>
        <translation>Я соглашаюсь с &lt;a href="%1" style="%4"&gt;политикой конфиденциальности&lt;/a&gt; и &lt;a href="%2" style="%4"&gt;условиями использования&lt;/a&gt;, принимаю &lt;a href="%3" style="%4"&gt;политику использования cookie&lt;/a&gt; и даю &lt;a href="%5" style="%4"&gt;согласие на обработку персональных данных&lt;/a&gt;</translation>
    </message>
    <message>
        <source>#NewsletterText</source>
        <translation>Присылайте мне новости и предложения по электронной почте</translation>
    </message>
    <message>
        <source>#PrivacyPolicyWarning</source>
        <translation>Чтобы зарегистрироваться, примите политику конфиденциальности и условия использования.</translation>
    </message>
</context>
<context>
    <name>VexaMakeOrder3dPrint</name>
    <message>
        <source>Order Printing</source>
        <translation>Заказ печати</translation>
    </message>
    <message>
        <source>#Shipment Info</source>
        <translation>Доставка</translation>
    </message>
    <message>
        <source>#Billing Info</source>
        <translation>Оплата</translation>
    </message>
    <message>
        <source>#First name*</source>
        <translation>Имя*</translation>
    </message>
    <message>
        <source>#Last name*</source>
        <translation>Фамилия*</translation>
    </message>
    <message>
        <source>#E-mail*</source>
        <translation>Эл. почта*</translation>
    </message>
    <message>
        <source>#Phone*</source>
        <translation>Телефон*</translation>
    </message>
    <message>
        <source>#Company name</source>
        <translation>Компания</translation>
    </message>
    <message>
        <source>#Country*</source>
        <translation>Страна*</translation>
    </message>
    <message>
        <source>#State code*</source>
        <translation>Код региона*</translation>
    </message>
    <message>
        <source>	#Zip code*</source>
        <translation>Индекс*</translation>
    </message>
    <message>
        <source>#City*</source>
        <translation>Город*</translation>
    </message>
    <message>
        <source>	#Address Line 1*</source>
        <translation>Адрес, строка 1*</translation>
    </message>
    <message>
        <source>	#Address Line 2</source>
        <translation>Адрес, строка 2</translation>
    </message>
    <message>
        <source>#VAT number</source>
        <translation>ИНН / VAT</translation>
    </message>
    <message>
        <source>#BillingInfo is the same</source>
        <translation>Плательщик тот же, что и получатель</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VexaChooseDeliveryType</name>
    <message>
        <source>Order Printing</source>
        <translation>Заказ печати</translation>
    </message>
    <message>
        <source>#Delivery Types</source>
        <translation>Способы доставки</translation>
    </message>
    <message>
        <source>#Your Price</source>
        <translation>Ваша цена</translation>
    </message>
    <message>
        <source>#3D Printing</source>
        <translation>3D-печать</translation>
    </message>
    <message>
        <source>#Delivery</source>
        <translation>Доставка</translation>
    </message>
    <message>
        <source>#Total</source>
        <translation>Итого</translation>
    </message>
    <message>
        <source>Make Order</source>
        <translation>Заказать</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>#ConnectionToPrintingServiceFailed</source>
        <translation>Не удалось подключиться к сервису 3D-печати.</translation>
    </message>
    <message>
        <source>#ThePriceIsEqualToZero</source>
        <translation>Цена печати равна нулю; заказ невозможен.</translation>
    </message>
    <message>
        <source>#NoDeliverServices</source>
        <translation>Сервис печати не предлагает доставку для этого заказа.</translation>
    </message>
    <message>
        <source>#MakeOrderError</source>
        <translation>Не удалось оформить заказ.</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#MakeOrder</source>
        <translation>Ваш заказ оформлен.</translation>
    </message>
</context>
<context>
    <name>VexaDataFolders</name>
    <message>
        <source>Data folders</source>
        <translation>Папки данных</translation>
    </message>
    <message>
        <source>VXM folder</source>
        <translation>Папка VXM</translation>
    </message>
    <message>
        <source>Cache folder</source>
        <translation>Папка кэша</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Choose vxm directory</source>
        <translation>Выберите папку VXM</translation>
    </message>
    <message>
        <source>Choose cache directory</source>
        <translation>Выберите папку кэша</translation>
    </message>
</context>
<context>
    <name>VexaHelp</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Open about</source>
        <translation>Открыть сведения о программе</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Руководство</translation>
    </message>
    <message>
        <source>Show manual</source>
        <translation>Показать руководство</translation>
    </message>
    <message>
        <source>Acknowledgments</source>
        <translation>Благодарности</translation>
    </message>
    <message>
        <source>Show Acknowledgments</source>
        <translation>Показать благодарности</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>VexaAbout</name>
    <message>
        <source>About</source>
        <translation>О программе</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>VexaSettings</name>
    <message>
        <source>Edit your account information</source>
        <translation>Изменить данные учётной записи</translation>
    </message>
    <message>
        <source>Edit details</source>
        <translation>Изменить данные</translation>
    </message>
    <message>
        <source>Change the default save folder</source>
        <translation>Изменить папку сохранения</translation>
    </message>
    <message>
        <source>Change folders</source>
        <translation>Изменить папки</translation>
    </message>
    <message>
        <source>Change or reset your current password</source>
        <translation>Изменить или сбросить текущий пароль</translation>
    </message>
    <message>
        <source>Change or reset</source>
        <translation>Изменить или сбросить</translation>
    </message>
    <message>
        <source>Change presets</source>
        <translation>Изменить пресеты</translation>
    </message>
    <message>
        <source>Proxy settings</source>
        <translation>Настройки прокси</translation>
    </message>
    <message>
        <source>Use proxy</source>
        <translation>Использовать прокси</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Руководство</translation>
    </message>
    <message>
        <source>Show manual</source>
        <translation>Показать руководство</translation>
    </message>
    <message>
        <source>Learn manual</source>
        <translation>Открыть руководство</translation>
    </message>
    <message>
        <source>Acknowledgments</source>
        <translation>Благодарности</translation>
    </message>
    <message>
        <source>Show Acknowledgments</source>
        <translation>Показать благодарности</translation>
    </message>
    <message>
        <source>Open PDF file</source>
        <translation>Открыть PDF</translation>
    </message>
    <message>
        <source>Personal data</source>
        <translation>Персональные данные</translation>
    </message>
    <message>
        <source>Download personal data</source>
        <translation>Скачать персональные данные</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Скачать</translation>
    </message>
    <message>
        <source>Locked .vxm files</source>
        <translation>Заблокированные файлы .vxm</translation>
    </message>
    <message>
        <source>Clear locked .vxm files</source>
        <translation>Снять блокировки файлов .vxm</translation>
    </message>
    <message>
        <source>Clear locks</source>
        <translation>Снять блокировки</translation>
    </message>
    <message>
        <source>Events for shooting</source>
        <translation>События для съёмки</translation>
    </message>
    <message>
        <source>Add or change events</source>
        <translation>Добавить или изменить события</translation>
    </message>
    <message>
        <source>Change events</source>
        <translation>Изменить события</translation>
    </message>
    <message>
        <source>Remove account</source>
        <translation>Удалить учётную запись</translation>
    </message>
    <message>
        <source>Contact the support to remove your account</source>
        <translation>Напишите в поддержку, чтобы удалить учётную запись</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Help &amp; Options</source>
        <translation>Справка и настройки</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Язык:</translation>
    </message>
    <message>
        <source>Check updates</source>
        <translation>Проверить обновления</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#ProxyTurnedOff</source>
        <translation>Прокси выключен</translation>
    </message>
    <message>
        <source>#ProxyTurnedOn</source>
        <translation>Прокси включён</translation>
    </message>
    <message>
        <source>#LocksHaveBeenDeleted</source>
        <translation>Блокировки сняты</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Can't delete file: %1</source>
        <translation>Не удаётся удалить файл: %1</translation>
    </message>
</context>
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>VexaDeveloper</name>
    <message>
        <source>Enter command</source>
        <translation>Введите команду</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>Команда</translation>
    </message>
    <message>
        <source>Iterations</source>
        <translation>Итерации</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>This option is allowed only for scanned models</source>
        <translation>Эта функция доступна только для отсканированных моделей</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>Test</source>
        <translation>Тест</translation>
    </message>
</context>
<context>
    <name>ProductionTracking</name>
    <message>
        <source>Events for shooting</source>
        <translation>События для съёмки</translation>
    </message>
    <message>
        <source>Activate events</source>
        <translation>Включить события</translation>
    </message>
    <message>
        <source>On Start Event</source>
        <translation>Событие начала съёмки</translation>
    </message>
    <message>
        <source>On Save Event</source>
        <translation>Событие сохранения</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>Метод</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>Адрес</translation>
    </message>
    <message>
        <source>JSON</source>
        <translation>JSON</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>Can't send event</source>
        <translation>Не удалось отправить событие</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#ProductionTrackingUnavailable</source>
        <translation>События для съёмки недоступны в этой версии</translation>
    </message>
    <message>
        <source>Username or password is empty</source>
        <translation>Не указаны имя пользователя или пароль</translation>
    </message>
    <message>
        <source>Login failed</source>
        <translation>Не удалось войти</translation>
    </message>
    <message>
        <source>Can't open the video file</source>
        <translation>Не удалось открыть видеофайл</translation>
    </message>
    <message>
        <source>Can't open the preview file</source>
        <translation>Не удалось открыть файл обложки</translation>
    </message>
    <message>
        <source>Uploading the preview failed</source>
        <translation>Не удалось загрузить обложку</translation>
    </message>
    <message>
        <source>Configuring the preview failed</source>
        <translation>Не удалось настроить обложку</translation>
    </message>
    <message>
        <source>Initialization of the uploading failed</source>
        <translation>Не удалось начать загрузку</translation>
    </message>
    <message>
        <source>Uploading the video failed</source>
        <translation>Не удалось загрузить видео</translation>
    </message>
    <message>
        <source>Configuring the video failed</source>
        <translation>Не удалось настроить видео</translation>
    </message>
    <message>
        <source>The preview has wrong aspect ratio</source>
        <translation>У обложки неверное соотношение сторон</translation>
    </message>
    <message>
        <source>The video duration is too long</source>
        <translation>Видео слишком длинное</translation>
    </message>
    <message>
        <source>The given format isn't supported</source>
        <translation>Этот формат не поддерживается</translation>
    </message>
    <message>
        <source>Video preview format (%1) not supported</source>
        <translation>Формат обложки видео (%1) не поддерживается</translation>
    </message>
</context>
<context>
    <name>Smtp</name>
    <message>
        <source>Message sent</source>
        <translation>Сообщение отправлено</translation>
    </message>
    <message>
        <source>Failed to send message</source>
        <translation>Не удалось отправить сообщение</translation>
    </message>
    <message>
        <source>Qt Simple SMTP client</source>
        <translation>Почтовый клиент SMTP</translation>
    </message>
    <message>
        <source>Couldn't open the file

</source>
        <translation>Не удалось открыть файл

</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>#SMTPConnectionProblem</source>
        <translation>Почтовый сервер закрыл соединение.</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#EnterProfileName</source>
        <translation>Введите имя пресета (от 1 до 32 символов):</translation>
    </message>
</context>
<context>
    <name>NameVXM</name>
    <message>
        <source>Rename</source>
        <translation>Переименовать</translation>
    </message>
    <message>
        <source>Filename</source>
        <translation>Имя файла</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Incorrect ip</source>
        <translation>Неверный IP-адрес</translation>
    </message>
    <message>
        <source>Incorrect port</source>
        <translation>Неверный порт</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#BatchImportedImagesFolderProblem</source>
        <translation>В некоторых папках меньше двух фотографий, они не добавлены.</translation>
    </message>
    <message>
        <source>#ChooseImportedImagesPath</source>
        <translation>Выберите папки с фотографиями 360°</translation>
    </message>
    <message>
        <source>#BatchImportNotEnoughDiscSpace</source>
        <translation>Недостаточно места на диске для сохранения 3D View. Освободите не менее %1 МБ и нажмите «Повторить» или нажмите «Прервать», чтобы остановить импорт.</translation>
    </message>
    <message>
        <source>#PathNotExist</source>
        <translation>Папка %1 недоступна.</translation>
    </message>
</context>
<context>
    <name>TranslatorStatus</name>
    <message>
        <source>Import canceled by user</source>
        <translation>Импорт отменён пользователем</translation>
    </message>
</context>
<context>
    <name>BatchView</name>
    <message>
        <source>Choose files for import</source>
        <translation>Выберите файлы для импорта</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#HowToRemoveBG</source>
        <translation>Фон удаляет внешний веб-сервис. Изображения этого 3D View отправляются ему, и каждое изображение стоит один кредит вашей учётной записи в сервисе. Пользуясь сервисом, вы принимаете его &lt;a href=&quot;%1&quot; %2&gt;условия использования&lt;/a&gt;.</translation>
    </message>
</context>
<context>
    <name>howtouseremovebg</name>
    <message>
        <source>#HowToRemoveBGTitle</source>
        <translation>Что такое сервис удаления фона?</translation>
    </message>
    <message>
        <source>#DoNotShowItAgain</source>
        <translation>Больше не показывать</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
    <message>
        <source>Agree</source>
        <translation>Согласен</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>AR factory</source>
        <translation>AR-фабрика</translation>
    </message>
</context>
<context>
    <name>ChooseFolder</name>
    <message>
        <source>#ChooseRemoveBGPath</source>
        <translation>Выберите папку для результатов удаления фона</translation>
    </message>
</context>
<context>
    <name>ChooseFolderDialog</name>
    <message>
        <source>Filename</source>
        <translation>Имя файла</translation>
    </message>
    <message>
        <source>Browse folder</source>
        <translation>Выбрать папку</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>AR factory</source>
        <translation>AR-фабрика</translation>
    </message>
</context>
<context>
    <name>CreateHologramRemoveBGMain</name>
    <message>
        <source>#CreateHologramNote</source>
        <translation>Голограммы можно заказать под ключ: спросите нас о производстве.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Create hologram</source>
        <translation>Создать голограмму</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>AR factory</source>
        <translation>AR-фабрика</translation>
    </message>
</context>
<context>
    <name>CreateHologramRemoveBGReg</name>
    <message>
        <source>#CreateHologramNote</source>
        <translation>Голограммы можно заказать под ключ: спросите нас о производстве.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Create hologram</source>
        <translation>Создать голограмму</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>AR factory</source>
        <translation>AR-фабрика</translation>
    </message>
</context>
<context>
    <name>EditHologramRemoveBGMain</name>
    <message>
        <source>#CreateHologramNote</source>
        <translation>Голограммы можно заказать под ключ: спросите нас о производстве.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Create hologram</source>
        <translation>Создать голограмму</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>AR factory</source>
        <translation>AR-фабрика</translation>
    </message>
</context>
<context>
    <name>EditHologramRemoveBGReg</name>
    <message>
        <source>#CreateHologramNote</source>
        <translation>Голограммы можно заказать под ключ: спросите нас о производстве.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Create hologram</source>
        <translation>Создать голограмму</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>AR factory</source>
        <translation>AR-фабрика</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#LoadSessionDataError</source>
        <translation>Не удалось загрузить данные сессии.</translation>
    </message>
    <message>
        <source>#SaveSessionDataError</source>
        <translation>Не удалось сохранить данные сессии.</translation>
    </message>
    <message>
        <source>#PresetAppliedFor3DView</source>
        <translation>Пресет применяется только к сессиям 3D View.</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>Can't read ir stream %s</source>
        <translation>Не удаётся прочитать ИК-поток %s</translation>
    </message>
    <message>
        <source>Can't read point cloud stream %s</source>
        <translation>Не удаётся прочитать поток облака точек %s</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#ExportPngsSucceeded</source>
        <translation>Кадры экспортированы как изображения PNG.</translation>
    </message>
    <message>
        <source>#ExportPngsFailed</source>
        <translation>Не удалось экспортировать кадры.</translation>
    </message>
    <message>
        <source>#ImportPngsSucceeded</source>
        <translation>Отредактированные изображения импортированы.</translation>
    </message>
    <message>
        <source>#ImportPngsFailed</source>
        <translation>Не удалось импортировать отредактированные изображения. %1</translation>
    </message>
    <message>
        <source>#ChooseZIPPath</source>
        <translation>Выберите, куда сохранить файл ZIP</translation>
    </message>
    <message>
        <source>#ChooseZIP</source>
        <translation>Выберите файл ZIP с отредактированными изображениями PNG</translation>
    </message>
    <message>
        <source>#ChooseImagesPath</source>
        <translation>Выберите папку для изображений PNG</translation>
    </message>
    <message>
        <source>#ARExtraImagesList</source>
        <translation>Эти файлы не входят в последовательность кадров и не используются:</translation>
    </message>
    <message>
        <source>#ARInvalidImages</source>
        <translation>Во входных данных нет полной последовательности пронумерованных изображений PNG.</translation>
    </message>
    <message>
        <source>#FailedToOpenArchive</source>
        <translation>Не удаётся открыть файл ZIP.</translation>
    </message>
    <message>
        <source>#ARInvalidImagesSpecific</source>
        <translation>Нет кадра %1.</translation>
    </message>
    <message>
        <source>#ImportFailedBaseError</source>
        <translation>Импорт не удался.</translation>
    </message>
    <message>
        <source>#ARInvalidImage</source>
        <translation>Не удаётся прочитать изображение %1.</translation>
    </message>
    <message>
        <source>#InvalidImageSize</source>
        <translation>Размер изображения %1 не совпадает с размером экспортированных кадров.</translation>
    </message>
    <message>
        <source>#ARInvalidMaskBoundary</source>
        <translation>Изображение %1 полностью прозрачно.</translation>
    </message>
    <message>
        <source>#ARInvalidResultBoundary</source>
        <translation>Все изображения полностью прозрачны.</translation>
    </message>
    <message>
        <source>#TryToFreeDiscSpace</source>
        <translation>Освободите место на диске и попробуйте снова.</translation>
    </message>
    <message>
        <source>#UseSessionMasksInAR</source>
        <translation>В этом 3D View уже есть отредактированные маски. Использовать их для голограммы?</translation>
    </message>
    <message>
        <source>#FilesUploaded</source>
        <translation>Файлы загружены</translation>
    </message>
    <message>
        <source>#NoFilesUploaded</source>
        <translation>Файлы не загружены</translation>
    </message>
    <message>
        <source>#CheckARData</source>
        <translation>Импортируйте отредактированные изображения и введите ширину и высоту больше нуля.</translation>
    </message>
    <message>
        <source>#HologramCreated</source>
        <translation>Голограмма создана.</translation>
    </message>
    <message>
        <source>#ImportNewZIP</source>
        <translation>Импортировать новый ZIP</translation>
    </message>
    <message>
        <source>#ImportZipWithPngs</source>
        <translation>Импортировать ZIP с файлами PNG</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#PleaseEnterInstaUsername</source>
        <translation>Введите имя пользователя Instagram</translation>
    </message>
    <message>
        <source>#PleaseEnterInstaPassword</source>
        <translation>Введите пароль Instagram</translation>
    </message>
    <message>
        <source>#PleaseEnterInstaTitle</source>
        <translation>Введите заголовок публикации</translation>
    </message>
    <message>
        <source>#RemainingCharacters</source>
        <translation>Осталось символов: %1</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#ApiKeyNotExist</source>
        <translation>Сервис не знает этот API-ключ. Проверьте ключ в панели управления учётной записи.</translation>
    </message>
    <message>
        <source>#NotEnoughCredits</source>
        <translation>На счёте недостаточно кредитов: каждый кадр сессии стоит один кредит.</translation>
    </message>
    <message>
        <source>#CreditsWillBeCharged</source>
        <translation>Со счёта будет списано кредитов: %1. Продолжить?</translation>
    </message>
    <message>
        <source>#AreYouSureToReset</source>
        <translation>Сохранённый API-ключ будет удалён. Вы уверены?</translation>
    </message>
    <message>
        <source>#RemovingBGError</source>
        <translation>Не удалось удалить фон: %1
Готово кадров: %2 из %3.</translation>
    </message>
    <message>
        <source>#CancelRemoveBGProcess</source>
        <translation>Прекратить удаление фона? Уже готовые кадры не будут импортированы.</translation>
    </message>
    <message>
        <source>#BackRemovedFromImages</source>
        <translation>Фон удалён с изображений.</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
</context>
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Continue</source>
        <translation>Продолжить</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#SKUAlreadyInBatchList</source>
        <translation>Артикул «%1» встречается в списке больше одного раза.</translation>
    </message>
    <message>
        <source>#SKUAlreadyInUse</source>
        <translation>Артикул «%1» уже занят моделью в вашей учётной записи.</translation>
    </message>
    <message>
        <source>#SKUCheckFinished</source>
        <translation>Проверка артикулов завершена.</translation>
    </message>
    <message>
        <source>#SKUCheckCanceled</source>
        <translation>Проверка артикулов отменена.</translation>
    </message>
    <message>
        <source>#UploadingNotSupported</source>
        <translation>Сессии этого вида нельзя загрузить.</translation>
    </message>
    <message>
        <source>#CantCreatePreview</source>
        <translation>Не удалось создать превью модели.</translation>
    </message>
    <message>
        <source>#CantCreateBinBuf</source>
        <translation>Не удалось упаковать модель для загрузки.</translation>
    </message>
</context>
<context>
    <name>TranslatorStatus</name>
    <message>
        <source>The SKU "%1" already exists</source>
        <translation>Артикул «%1» уже существует</translation>
    </message>
    <message>
        <source>Authorization...</source>
        <translation>Авторизация...</translation>
    </message>
    <message>
        <source>Scanning starts in %1 seconds</source>
        <translation>Сканирование начнётся через %1 с</translation>
    </message>
</context>
<context>
    <name>RevidovuzClass</name>
    <message>
        <source>Share Video</source>
        <translation>Поделиться видео</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#UseSourceAlphaMasksForAR</source>
        <translation>В сессии есть собственные альфа-маски. Использовать их для голограммы?</translation>
    </message>
    <message>
        <source>#ARFactoryRequestMailTheme</source>
        <translation>Изготовление голограммы под ключ</translation>
    </message>
    <message>
        <source>#OrderTurnkeyProduction</source>
        <translation>Мы можем сделать голограмму за вас.</translation>
    </message>
    <message>
        <source>#SendYourRequest</source>
        <translation>Отправьте заявку на %1</translation>
    </message>
</context>
<context>
    <name>CreateHologramStep1ExportWay</name>
    <message>
        <source>#ARFactoryExportPNGNote</source>
        <translation>Экспортируйте кадры в PNG и сделайте их фон прозрачным в графическом редакторе.</translation>
    </message>
    <message>
        <source>#ARFactoryUseRemoveBGNote</source>
        <translation>Сервис удаления фона вырежет объект на каждом кадре.</translation>
    </message>
    <message>
        <source>#HowToEditPNG</source>
        <translation>Как редактировать PNG</translation>
    </message>
    <message>
        <source>#CreateHologramNote</source>
        <translation>Голограмма создаётся из кадров этого 3D View.</translation>
    </message>
    <message>
        <source>AR factory</source>
        <translation>AR-фабрика</translation>
    </message>
    <message>
        <source>Export PNG</source>
        <translation>Экспорт PNG</translation>
    </message>
    <message>
        <source>OR</source>
        <translation>ИЛИ</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Использовать</translation>
    </message>
    <message>
        <source>Create hologram</source>
        <translation>Создать голограмму</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>createhologramstep1export</name>
    <message>
        <source>#ExportPngsFrom3DView</source>
        <translation>Экспорт PNG из 3D View</translation>
    </message>
    <message>
        <source>#ExportNote</source>
        <translation>Кадры сохраняются как PNG в одном ZIP-архиве. Сделайте их фон прозрачным и импортируйте ZIP на следующем шаге.</translation>
    </message>
    <message>
        <source>#CreateHologramNote</source>
        <translation>Голограмма создаётся из кадров этого 3D View.</translation>
    </message>
    <message>
        <source>AR factory</source>
        <translation>AR-фабрика</translation>
    </message>
    <message>
        <source>Export ZIP with PNG files</source>
        <translation>Экспорт ZIP с PNG-файлами</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Create hologram</source>
        <translation>Создать голограмму</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>ARFactoryDebug</name>
    <message>
        <source>AR Factory Debug Dialog</source>
        <translation>Отладка AR-фабрики</translation>
    </message>
    <message>
        <source>AR Attributes</source>
        <translation>AR-атрибуты</translation>
    </message>
    <message>
        <source>Width (in meters)</source>
        <translation>Ширина (в метрах)</translation>
    </message>
    <message>
        <source>Height (in meters)</source>
        <translation>Высота (в метрах)</translation>
    </message>
    <message>
        <source>Depth (in meters)</source>
        <translation>Глубина (в метрах)</translation>
    </message>
    <message>
        <source>Scaling (in percent)</source>
        <translation>Масштаб (в процентах)</translation>
    </message>
    <message>
        <source>Placeable</source>
        <translation>Можно размещать</translation>
    </message>
    <message>
        <source>Use Session Masks in AR</source>
        <translation>Использовать маски сессии в AR</translation>
    </message>
    <message>
        <source>Assign AR Attributes To Session</source>
        <translation>Записать AR-атрибуты в сессию</translation>
    </message>
    <message>
        <source>Restore AR Attributes From Session</source>
        <translation>Восстановить AR-атрибуты из сессии</translation>
    </message>
    <message>
        <source>Remove AR Attributes From Session</source>
        <translation>Удалить AR-атрибуты из сессии</translation>
    </message>
    <message>
        <source>Session Masks</source>
        <translation>Маски сессии</translation>
    </message>
    <message>
        <source>Remove Masks From Session</source>
        <translation>Удалить маски из сессии</translation>
    </message>
    <message>
        <source>Import Masks</source>
        <translation>Импорт масок</translation>
    </message>
    <message>
        <source>Import PNG files with transparency (alpha channel)</source>
        <translation>Импорт PNG-файлов с прозрачностью (альфа-канал)</translation>
    </message>
    <message>
        <source>Import From Zip</source>
        <translation>Импорт из ZIP</translation>
    </message>
    <message>
        <source>Assign Masks To Session</source>
        <translation>Записать маски в сессию</translation>
    </message>
    <message>
        <source>Export Masks</source>
        <translation>Экспорт масок</translation>
    </message>
    <message>
        <source>Export PNG 4-channel files</source>
        <translation>Экспорт 4-канальных PNG-файлов</translation>
    </message>
    <message>
        <source>Remove BG</source>
        <translation>Удаление фона</translation>
    </message>
    <message>
        <source>API key</source>
        <translation>Ключ API</translation>
    </message>
    <message>
        <source>Fetch Account Info</source>
        <translation>Сведения об аккаунте</translation>
    </message>
    <message>
        <source>Try Removal API</source>
        <translation>Проверить API удаления</translation>
    </message>
</context>
<context>
    <name>RemoveBGDebugDialog</name>
    <message>
        <source>RemoveBGDebugDialog</source>
        <translation>RemoveBGDebugDialog</translation>
    </message>
    <message>
        <source>API Key</source>
        <translation>Ключ API</translation>
    </message>
    <message>
        <source>Account info</source>
        <translation>Сведения об аккаунте</translation>
    </message>
    <message>
        <source>Choose file to remove background:</source>
        <translation>Выберите файл для удаления фона:</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Обзор...</translation>
    </message>
    <message>
        <source>Make car windows semitransparent</source>
        <translation>Сделать окна автомобиля полупрозрачными</translation>
    </message>
    <message>
        <source>Output resolution:</source>
        <translation>Разрешение результата:</translation>
    </message>
    <message>
        <source>preview (up to 0.25 megapixels, no credits charged)</source>
        <translation>предпросмотр (до 0,25 мегапикселя, кредиты не списываются)</translation>
    </message>
    <message>
        <source>full (up to 10 or 25 megapixels, 1 credit per image )</source>
        <translation>полное (до 10 или 25 мегапикселей, 1 кредит за изображение)</translation>
    </message>
    <message>
        <source>auto (full if the balance is sufficient, possible charges)</source>
        <translation>авто (полное при достаточном балансе, возможно списание)</translation>
    </message>
    <message>
        <source>Output format:</source>
        <translation>Формат результата:</translation>
    </message>
    <message>
        <source>Foreground type:</source>
        <translation>Тип переднего плана:</translation>
    </message>
    <message>
        <source>Remove Background</source>
        <translation>Удалить фон</translation>
    </message>
</context>
<context>
    <name>createhologramstep2</name>
    <message>
        <source>AR factory</source>
        <translation>AR-фабрика</translation>
    </message>
    <message>
        <source>Files uploaded</source>
        <translation>Файлы загружены</translation>
    </message>
    <message>
        <source>#ImportZipToCreateHologram</source>
        <translation>Импортируйте ZIP, чтобы создать голограмму</translation>
    </message>
    <message>
        <source>#AllPngsMustBeExported</source>
        <translation>Импортируйте те же PNG-файлы, что были экспортированы, каждый под своим именем.</translation>
    </message>
    <message>
        <source>#CreateHologramNote</source>
        <translation>Голограмма создаётся из кадров этого 3D View.</translation>
    </message>
    <message>
        <source>Create hologram</source>
        <translation>Создать голограмму</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>EditHologram</name>
    <message>
        <source>AR factory</source>
        <translation>AR-фабрика</translation>
    </message>
    <message>
        <source>Reset all parameters</source>
        <translation>Сбросить все параметры</translation>
    </message>
    <message>
        <source>Change AR hologram</source>
        <translation>Изменить AR-голограмму</translation>
    </message>
    <message>
        <source>#HowToEditPNG</source>
        <translation>Как редактировать PNG</translation>
    </message>
    <message>
        <source>#AllPngsMustBeExported</source>
        <translation>Импортируйте те же PNG-файлы, что были экспортированы, каждый под своим именем.</translation>
    </message>
    <message>
        <source>Import ZIP</source>
        <translation>Импорт ZIP</translation>
    </message>
    <message>
        <source>Export ZIP</source>
        <translation>Экспорт ZIP</translation>
    </message>
    <message>
        <source>Use</source>
        <translation>Использовать</translation>
    </message>
    <message>
        <source>#HologramIsAlreadyCreated</source>
        <translation>У этого 3D View уже есть голограмма. Измените её параметры или кадры и примените.</translation>
    </message>
    <message>
        <source>Apply changes</source>
        <translation>Применить изменения</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#NoFullBodyCalibration</source>
        <translation>Нет калибровки всего тела. Сначала откалибруйте нижнюю, среднюю и верхнюю камеры.</translation>
    </message>
    <message>
        <source>multifusion:cant_start_record</source>
        <translation>Запись не может начаться: станции заняты или ни одна не подключена.</translation>
    </message>
</context>
<context>
    <name>MultiScan</name>
    <message>
        <source>Ombrantix</source>
        <translation>Ombrantix</translation>
    </message>
    <message>
        <source>ICON</source>
        <translation>ICON</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>Calibration Done. Error: %1</source>
        <translation>Калибровка завершена. Ошибка: %1</translation>
    </message>
    <message>
        <source>Calibration Failed</source>
        <translation>Калибровка не удалась</translation>
    </message>
    <message>
        <source>Calibration Done</source>
        <translation>Калибровка завершена</translation>
    </message>
</context>
</TS>
